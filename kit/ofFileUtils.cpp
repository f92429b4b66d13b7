#include "ofFileUtils.h"

#include <cerrno>
#include <cstdio>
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

    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            close(fd);
            unlink(tmpl.c_str());
            return fail(error, "cannot write " + path, err);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) {
        int err = errno;
        close(fd);
        unlink(tmpl.c_str());
        return fail(error, "cannot flush " + path, err);
    }
    if (close(fd) != 0) {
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
