/*
 * Small system-call steps shared by the save routes, most of them returning 0 or an errno value
 * instead of setting errno.
 */
#include "ofFileSteps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int ofWriteAllAt(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes would repeat forever, so it counts as EIO.
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return 0;
}

int ofReadWhole(int fd, std::string& out) {
    out.clear();
    char buf[1 << 16];
    off_t at = 0;
    for (;;) {
        // pread from offset 0 on reads the whole file whatever the descriptor's position, and
        // leaves that position unmoved.
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

int ofFlush(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int ofCutTo(int fd, size_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

int ofOpenUnnamed(int dirfd, mode_t mode) { return openat(dirfd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); }

// The errors open gives where the kernel or the file system does not support O_TMPFILE.
bool ofUnnamedUnsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

int ofNameUnnamed(int fd, int dirfd, const std::string& name) {
    // Through /proc: linking by the descriptor itself (AT_EMPTY_PATH) takes a
    // privilege an ordinary user lacks.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the file itself; a name that is
    // already taken fails with EEXIST.
    return linkat(AT_FDCWD, self.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int ofFlushFolder(int dirfd) { return fsync(dirfd) == 0 ? 0 : errno; }

// It always returns false, so a caller can return the call directly.
bool ofFailWith(std::string* error, const std::string& what, int err) {
    return ofFailWith(error, what + ": " + std::strerror(err));
}

bool ofFailWith(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}
