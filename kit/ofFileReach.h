#pragma once
// Reaching a file the way the kernel reaches it. Links are followed by the
// kernel, never by hand, so its protections (fs.protected_symlinks, search
// rights on every folder of the way) apply to the editor as to any program:
// a link the kernel refuses is refused here with the kernel's reason.
//
// Nothing is opened for reading or writing: the file is held by an O_PATH
// descriptor, so a FIFO, a device or a socket is never opened (no block, no
// side effect) and is only looked at.

#include <string>
#include <sys/stat.h>

// A descriptor closed when it goes.
struct ofFd {
    int fd = -1;
    ofFd() = default;
    explicit ofFd(int f) : fd(f) {}
    ~ofFd();
    ofFd(const ofFd&) = delete;
    ofFd& operator=(const ofFd&) = delete;
    ofFd(ofFd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    ofFd& operator=(ofFd&& o) noexcept;
    bool open() const { return fd >= 0; }
    // 0, or errno: some file systems report a failed write only here.
    int closeNow();
};

struct ofReachedFile {
    // 0 when the path names something; ENOENT when nothing is there (also a
    // link to nothing: see danglingLink); else why the kernel would not
    // reach it (EACCES, ELOOP, ENAMETOOLONG, ...).
    int err = 0;
    // The path itself is a symbolic link (at least one link was followed).
    bool throughLink = false;
    // err is ENOENT because the path is a link whose chain ends at nothing.
    bool danglingLink = false;

    // When err is 0: the thing at the end of the path, held but not opened.
    ofFd handle;
    struct stat st = {};
    // Where it lives, links resolved: its folder and its name in it.
    std::string folder, name;

    bool reached() const { return err == 0; }
    bool regular() const { return err == 0 && S_ISREG(st.st_mode); }
    std::string path() const;  // folder + "/" + name
};

// Reaches path through the kernel.
ofReachedFile ofReachFile(const std::string& path);

// Opens the reached file itself (never what its name names by now) with the
// given open flags (O_RDONLY, O_RDWR, ...; O_CLOEXEC is added): a descriptor,
// or -1 with errno set. The kernel checks the access anew.
int ofOpenReached(const ofReachedFile& file, int flags);

// Opens the folder the reached file lives in, and checks that its name there
// still names the same file: a descriptor, or -1 with errno set (ESTALE when
// the name has moved on meanwhile).
int ofOpenReachedFolder(const ofReachedFile& file);

// A line for a path the kernel would not reach: the kernel's own reason,
// with what the link case means for the user.
std::string ofReachFailure(const std::string& path, const ofReachedFile& file);

// A short word for what a non-regular file is: "a folder", "a FIFO", ...
const char* ofFileKindName(mode_t mode);
