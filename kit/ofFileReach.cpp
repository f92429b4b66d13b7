/*
 * Holds a file by an O_PATH descriptor obtained through the kernel's own path walk, then locates
 * it through /proc/self/fd and reopens it, or its folder, from that hold. ofOpenReached and
 * ofOpenReachedFolder give a descriptor only after ofReachFile has reached the file; otherwise
 * they return -1 with the reach's error.
 */
#include "ofFileReach.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

ofFd::~ofFd() {
    if (fd >= 0) close(fd);
}

ofFd& ofFd::operator=(ofFd&& o) noexcept {
    if (this != &o) {
        if (fd >= 0) close(fd);
        fd = o.fd;
        o.fd = -1;
    }
    return *this;
}

// fd is cleared before close, so the destructor never closes it a second time, even when close
// fails.
int ofFd::closeNow() {
    int f = fd;
    fd = -1;
    return close(f) == 0 ? 0 : errno;
}

namespace {

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Where the kernel says the held file lives.
bool locate(int fd, std::string& folder, std::string& name) {
    char buf[PATH_MAX];
    ssize_t n = readlink(procPath(fd).c_str(), buf, sizeof buf);
    // A full buffer may hold a cut-off path, and a target not starting with / is no path in a
    // folder; both count as not located.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf || buf[0] != '/') return false;
    std::string full(buf, static_cast<size_t>(n));
    size_t slash = full.find_last_of('/');
    // "/a/b" gives folder "/a" and name "b"; "/b" gives "/" and "b".
    folder = slash == 0 ? "/" : full.substr(0, slash);
    name = full.substr(slash + 1);
    if (name.empty()) name = ".";  // the root folder itself
    return true;
}

}  // namespace

std::string ofReachedFile::path() const { return folder == "/" ? "/" + name : folder + "/" + name; }

ofReachedFile ofReachFile(const std::string& path) {
    ofReachedFile f;
    struct stat own;
    // lstat looks at the path itself, while open with O_PATH follows its links.
    f.throughLink = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    f.handle.fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (!f.handle.open()) {
        f.err = errno;
        f.danglingLink = f.err == ENOENT && f.throughLink;
        return f;
    }
    if (fstat(f.handle.fd, &f.st) != 0 || !locate(f.handle.fd, f.folder, f.name)) {
        f.err = errno ? errno : EIO;
        // A file that cannot be located is released as well, so reached() is false for it.
        f.handle = ofFd();
    }
    return f;
}

int ofOpenReached(const ofReachedFile& file, int flags) {
    if (!file.handle.open()) {
        errno = file.err ? file.err : EBADF;
        return -1;
    }
    // Opening the /proc link reopens the held file itself, whatever its name names by now.
    return open(procPath(file.handle.fd).c_str(), flags | O_CLOEXEC | O_NOCTTY);
}

int ofOpenReachedFolder(const ofReachedFile& file) {
    if (!file.handle.open()) {
        errno = file.err ? file.err : EBADF;
        return -1;
    }
    int dir = open(file.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat there;
    // AT_SYMLINK_NOFOLLOW makes a link now standing at the name fail the match; a name that is
    // gone also reports ESTALE.
    if (fstatat(dir, file.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != file.st.st_dev ||
        there.st_ino != file.st.st_ino) {
        close(dir);
        errno = ESTALE;
        return -1;
    }
    return dir;
}

std::string ofReachFailure(const std::string& path, const ofReachedFile& file) {
    std::string line = path + " cannot be reached: " + std::strerror(file.err);
    if (file.err == ELOOP) line += " (a loop of links, or more links in a row than the system follows)";
    else if (file.err == EACCES && file.throughLink)
        line += " (the system refuses the link, or a folder on its way)";
    return line;
}

const char* ofFileKindName(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a link";
    return "not a file";
}
