#include "ofFileUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Poco/SHA2Engine.h>

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit for one path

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

// A descriptor closed when it goes.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // 0, or errno: some file systems report a failed write only here.
    int closeNow() {
        int f = fd;
        fd = -1;
        return close(f) == 0 ? 0 : errno;
    }
};

// A new file beside the one it is to replace, removed when it goes unless it
// was renamed over that one.
struct Replacement {
    std::string path;
    Fd file;
    ~Replacement() { discard(); }
    void discard() {
        if (file.fd >= 0) file.closeNow();
        if (!path.empty()) unlink(path.c_str());
        path.clear();
    }
};

// Each step gives 0, or errno's reason.

int writeAllAt(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return 0;
}

// Reads size bytes at offset at, appending them to out.
int readAt(int fd, off_t at, size_t size, std::string& out) {
    char buf[1 << 16];
    while (size > 0) {
        ssize_t n = pread(fd, buf, size < sizeof buf ? size : sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        out.append(buf, static_cast<size_t>(n));
        size -= static_cast<size_t>(n);
        at += n;
    }
    return 0;
}

// How many leading bytes of the file (of oldSize bytes) equal content's.
size_t sharedPrefix(int fd, size_t oldSize, const std::string& content) {
    const size_t limit = oldSize < content.size() ? oldSize : content.size();
    size_t same = 0;
    std::string chunk;
    while (same < limit) {
        chunk.clear();
        size_t want = limit - same < (1u << 16) ? limit - same : (1u << 16);
        if (readAt(fd, static_cast<off_t>(same), want, chunk) != 0) return same;
        for (size_t i = 0; i < chunk.size(); ++i)
            if (chunk[i] != content[same + i]) return same + i;
        same += chunk.size();
    }
    return same;
}

int flush(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int cutTo(int fd, size_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

int renameOver(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int syncFolder(const std::string& folder) {
    Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return errno;
    return fsync(dir.fd) == 0 ? 0 : errno;
}

bool sameOwnerAndMode(int fd, const struct stat& old) {
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

enum class Made { yes, notHere, failed };

// A new file beside target, with old's owner, group and mode (the usual
// 0666 less the umask when there is no old file). notHere: the folder takes
// no new file, or the new one cannot take what the old one has.
Made makeReplacement(const std::string& target, const struct stat* old, Replacement& r, int& err) {
    std::string name = target + ".tmp-XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0) {
        err = errno;
        return err == EACCES || err == EPERM || err == EROFS ? Made::notHere : Made::failed;
    }
    r.path = name;
    r.file.fd = fd;
    if (!old) {
        mode_t mask = umask(0);
        umask(mask);
        if (fchmod(fd, 0666 & ~mask) == 0) return Made::yes;
        err = errno;
        return Made::failed;
    }
    // The check after the calls also sees a set-group-ID bit the kernel dropped.
    bool taken = fchown(fd, old->st_uid, old->st_gid) == 0 && fchmod(fd, old->st_mode & 07777) == 0 &&
                 sameOwnerAndMode(fd, *old);
    if (taken) return Made::yes;
    r.discard();
    return Made::notHere;
}

// Write, flush, rename over target, make the rename durable.
bool writeAndRename(Replacement& r, const std::string& target, const std::string& content, std::string* error) {
    if (int e = writeAllAt(r.file.fd, content.data(), content.size(), 0)) return fail(error, "cannot write " + target, e);
    if (int e = flush(r.file.fd)) return fail(error, "cannot flush " + target, e);
    if (int e = r.file.closeNow()) return fail(error, "cannot close " + target, e);
    if (int e = renameOver(r.path, target)) return fail(error, "cannot replace " + target, e);
    r.path.clear();  // it is the file now
    syncFolder(folderOf(target));
    return true;
}

// A file where there was none (or something that is not a file, which the
// rename then refuses with its reason).
bool writeNewFile(const std::string& target, const std::string& content, std::string* error) {
    Replacement r;
    int err = 0;
    if (makeReplacement(target, nullptr, r, err) != Made::yes)
        return fail(error, "cannot create a file in " + folderOf(target), err);
    return writeAndRename(r, target, content, error);
}

// Puts back the bytes an in-place write overwrote, and the old length.
int putBack(int fd, const std::string& overwritten, size_t from, size_t oldSize) {
    if (int e = writeAllAt(fd, overwritten.data(), overwritten.size(), static_cast<off_t>(from))) return e;
    return cutTo(fd, oldSize);
}

// Writes content over the open file, from the first byte where the two
// differ, so that bytes which stay the same are never rewritten: a save that
// appends a record leaves every byte of the earlier ones alone, even if it is
// killed halfway. The old bytes are read from the file itself rather than
// remembered from the last read or write: what another program or a cut-off
// save did to it since is seen, and the document's printed form is not kept
// twice in memory. The bytes about to be overwritten are read first, so that
// a write that fails (a full disk, a size limit) can put them back.
bool writeInPlace(Fd& file, bool readable, size_t oldSize, const std::string& content, const std::string& target,
                  std::string* error) {
    const size_t from = readable ? sharedPrefix(file.fd, oldSize, content) : 0;
    std::string overwritten;
    const bool canRestore =
        from >= oldSize || (readable && readAt(file.fd, static_cast<off_t>(from), oldSize - from, overwritten) == 0);
    auto failRestoring = [&](const std::string& what, int e) {
        if (canRestore) putBack(file.fd, overwritten, from, oldSize);
        return fail(error, what, e);
    };
    if (int e = writeAllAt(file.fd, content.data() + from, content.size() - from, static_cast<off_t>(from)))
        return failRestoring("cannot write " + target, e);
    if (int e = cutTo(file.fd, content.size())) return failRestoring("cannot write " + target, e);
    if (int e = flush(file.fd)) return fail(error, "cannot flush " + target, e);
    if (int e = file.closeNow()) return fail(error, "cannot close " + target, e);
    return true;
}

}  // namespace

bool ofFollowLinks(const std::string& path, std::string& target, int& err) {
    target = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == kMaxLinks) break;
        char to[PATH_MAX];
        ssize_t n = readlink(target.c_str(), to, sizeof to);
        if (n < 0) {
            err = errno;
            return false;
        }
        if (static_cast<size_t>(n) == sizeof to) {
            err = ENAMETOOLONG;
            return false;
        }
        std::string next(to, static_cast<size_t>(n));
        target = next[0] == '/' ? next : folderOf(target) + "/" + next;
    }
    err = ELOOP;
    return false;
}

ofFileBytes ofFileBytesOf(const std::string& bytes) {
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    for (size_t at = 0; at < bytes.size(); at += 1u << 30)
        sha.update(bytes.data() + at, static_cast<unsigned>(std::min<size_t>(bytes.size() - at, 1u << 30)));
    const Poco::DigestEngine::Digest& d = sha.digest();
    ofFileBytes f;
    f.known = true;
    f.size = bytes.size();
    f.sha256.assign(d.begin(), d.end());
    return f;
}

namespace {
bool replaceWhole(const std::string& path, const std::string& content, std::string* error);
}

bool ofReplaceFileContent(const std::string& path, const std::string& content, std::string* error,
                          const ofFileAppend*, ofFileBytes* after) {
    bool ok = replaceWhole(path, content, error);
    if (after) *after = ok ? ofFileBytesOf(content) : ofFileBytes();
    return ok;
}

namespace {
bool replaceWhole(const std::string& path, const std::string& content, std::string* error) {
    std::string target;
    int err = 0;
    if (!ofFollowLinks(path, target, err)) return fail(error, "cannot follow the link " + path, err);

    struct stat old;
    if (stat(target.c_str(), &old) != 0) {
        err = errno;
        if (err != ENOENT) return fail(error, "cannot reach " + target, err);
        return writeNewFile(target, content, error);
    }
    if (!S_ISREG(old.st_mode)) return writeNewFile(target, content, error);

    // Opened for writing first: a file that refuses is not written at all.
    Fd file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    const bool readable = file.fd >= 0;
    if (!readable) file.fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.fd < 0) {
        err = errno;
        return fail(error, target + " is not writable", err);
    }

    if (old.st_nlink == 1) {
        Replacement r;
        switch (makeReplacement(target, &old, r, err)) {
            case Made::yes: return writeAndRename(r, target, content, error);
            case Made::failed: return fail(error, "cannot create a file in " + folderOf(target), err);
            case Made::notHere: break;
        }
    }
    return writeInPlace(file, readable, static_cast<size_t>(old.st_size), content, target, error);
}
}  // namespace

bool ofFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
