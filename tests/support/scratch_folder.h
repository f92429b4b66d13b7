#pragma once
// A fresh folder holding an empty data/, made the working directory while
// the object lives: the editor reads and writes data/ below the working
// directory, so every test, fuzz target and benchmark that saves runs in one.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class ScratchFolder {
public:
    // Where the folder goes: memory-backed when the machine has it (saves
    // flush every write to the disk, and tests save often), or the ordinary
    // temporary folder, for figures that must include the disk.
    enum Place { inMemory, onDisk };

    explicit ScratchFolder(Place place = inMemory, const std::string& prefix = "quillform-test") {
        char cwd[PATH_MAX];
        oldCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
        std::string name = base(place) + "/" + prefix + "-XXXXXX";
        if (!mkdtemp(&name[0])) return;
        std::error_code ec;
        if (chdir(name.c_str()) == 0 && std::filesystem::create_directory("data", ec)) {
            path = name;
        } else {
            std::filesystem::remove_all(name, ec);
        }
    }

    // Back to the old working directory; the folder goes with all it holds,
    // its permissions given back first where a test took them away.
    ~ScratchFolder() {
        if (path.empty()) return;
        if (chdir(oldCwd_.c_str()) != 0) return;
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignored;
            if (!it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        ec.clear();
        std::filesystem::remove_all(path, ec);
        if (ec) std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(), ec.message().c_str());
    }

    // Everything in data/ removed, the folder itself kept: a fresh start for
    // the next input without a new folder.
    void emptyData() const {
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator("data", ec)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    static std::string base(Place place) {
        const char* tmp = std::getenv("TMPDIR");
        if (tmp && *tmp) return tmp;
        if (place == inMemory && access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return "/tmp";
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;  // empty when the folder could not be made

private:
    std::string oldCwd_;
};
