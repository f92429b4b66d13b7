#include "ofFileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

}  // namespace

bool ofWriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    return ofWriteFileAtomically(
        path, [&content](FILE* f) { return std::fwrite(content.data(), 1, content.size(), f) == content.size(); },
        error);
}

bool ofWriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write, std::string* error) {
    std::string tmpl = path + ".tmp-XXXXXX";
    int fd = mkstemp(&tmpl[0]);
    if (fd < 0) return fail(error, "cannot create a file in " + folderOf(path), errno);

    // Keep the permissions an existing file had; a new one gets the usual 0666 & ~umask.
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        fchmod(fd, st.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

    FILE* f = fdopen(fd, "w");
    if (!f) {
        int err = errno;
        close(fd);
        unlink(tmpl.c_str());
        return fail(error, "cannot write " + path, err);
    }
    errno = 0;
    bool written = write(f);
    if (std::fflush(f) != 0 || std::ferror(f) || !written) {
        int err = errno ? errno : EIO;
        std::fclose(f);
        unlink(tmpl.c_str());
        return fail(error, "cannot write " + path, err);
    }
    if (fsync(fileno(f)) != 0) {
        int err = errno;
        std::fclose(f);
        unlink(tmpl.c_str());
        return fail(error, "cannot flush " + path, err);
    }
    if (std::fclose(f) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return fail(error, "cannot close " + path, err);
    }
    if (rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return fail(error, "cannot replace " + path, err);
    }
    // Make the rename itself durable.
    int dir = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool ofFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
