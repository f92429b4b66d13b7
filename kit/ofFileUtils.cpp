#include "ofFileUtils.h"

#include "ofFileAttributes.h"
#include "ofFileInPlace.h"
#include "ofFileReach.h"
#include "ofFileReplacement.h"
#include "ofFileSteps.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Poco/SHA2Engine.h>

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file where there is none: written whole while it has no name, then
// named, so that it appears complete or not at all.
bool writeNewFile(const std::string& path, const std::string& content, std::string* error, ofFileBytes& after,
                  bool recordAfter) {
    const std::string folder = folderOf(path);
    ofFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.open()) return ofFailWith(error, "cannot create a file in " + folder, errno);
    if (ofReplaceByNewFile(dir.fd, nameOf(path), content, -1, nullptr, path, folder, error) != ofReplaced::yes)
        return false;
    if (recordAfter) after = ofFileBytesAsContent(content);
    return true;
}

// The file a link to nothing names, created through the link as the kernel
// follows it (with its protections), empty.
bool createLinkTarget(const std::string& path, std::string* error) {
    ofFd made(open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
    if (!made.open()) return ofFailWith(error, "cannot create the file " + path + " links to", errno);
    return true;
}

// The file made for a link to nothing, taken away again when the save that
// made it fails: the link is left naming nothing, as it was. Only while its
// name still names that file and the file is still empty.
void removeIfStillEmpty(const ofReachedFile& made) {
    ofFd dir(ofOpenReachedFolder(made));
    struct stat now;
    if (!dir.open() || fstatat(dir.fd, made.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (now.st_dev == made.st.st_dev && now.st_ino == made.st.st_ino && now.st_size == 0)
        unlinkat(dir.fd, made.name.c_str(), 0);
}

// The mount a file or folder belongs to: a file bind-mounted over a name
// belongs to another mount than its folder, and cannot be renamed over.
bool mountOf(int fd, unsigned long long& id) {
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID)) return false;
    id = sx.stx_mnt_id;
    return true;
}

// Whether a new file can take the old one's place by a rename, judged before
// anything is created, so that a save in place leaves the folder as it was.
bool renameCanReplace(const ofReachedFile& f, int dirfd) {
    if (dirfd < 0 || f.st.st_nlink != 1 || !ofCanTakeOwner(f.st)) return false;
    if (f.name.size() + ofTemporarySuffixLength > NAME_MAX) return false;
    if (faccessat(dirfd, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat folder;
    if (fstat(dirfd, &folder) != 0) return false;
    // A sticky folder lets only the file's or the folder's owner replace it.
    const uid_t me = geteuid();
    if ((folder.st_mode & S_ISVTX) && me != 0 && f.st.st_uid != me && folder.st_uid != me) return false;
    unsigned long long fileMount = 0, folderMount = 0;
    if (mountOf(f.handle.fd, fileMount) && mountOf(dirfd, folderMount) && fileMount != folderMount) return false;
    return true;
}

bool sameFile(int fd, const struct stat& st) {
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// The save of a regular file that is there.
bool replaceExisting(const std::string& path, const ofReachedFile& f, const std::string& content,
                     const ofFileAppend* append, std::string* error, ofFileBytes& after, bool recordAfter) {
    const std::string shown = f.throughLink ? f.path() : path;
    // Opened for writing first: a file that refuses is not written at all.
    ofFd file(ofOpenReached(f, O_RDWR));
    const bool readable = file.open();
    if (!readable) file.fd = ofOpenReached(f, O_WRONLY);
    if (!file.open()) return ofFailWith(error, shown + " is not writable", errno);
    if (!sameFile(file.fd, f.st)) return ofFailWith(error, shown + " changed while it was being saved");

    ofFd dir(ofOpenReachedFolder(f));
    if (!dir.open() && errno == ESTALE) return ofFailWith(error, shown + " changed while it was being saved");
    if (renameCanReplace(f, dir.fd)) {
        switch (ofReplaceByNewFile(dir.fd, f.name, content, file.fd, &f.st, shown, folderOf(shown), error)) {
            case ofReplaced::yes:
                if (recordAfter) after = ofFileBytesAsContent(content);
                return true;
            case ofReplaced::failed: return false;
            case ofReplaced::notHere: break;
        }
    }
    return ofWriteInPlace({file.fd, readable, dir.fd, f.name, shown, recordAfter}, content, append, error, after);
}

}  // namespace

ofFileBytes ofFileBytesOf(const char* data, size_t size) {
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    for (size_t at = 0; at < size; at += 1u << 30)
        sha.update(data + at, static_cast<unsigned>(std::min<size_t>(size - at, 1u << 30)));
    const Poco::DigestEngine::Digest& d = sha.digest();
    ofFileBytes f;
    f.known = true;
    f.size = size;
    f.sha256.assign(d.begin(), d.end());
    return f;
}

ofFileBytes ofFileBytesOf(const std::string& bytes) { return ofFileBytesOf(bytes.data(), bytes.size()); }

ofFileBytes ofFileBytesAsContent(const std::string& content) {
    ofFileBytes f;
    f.known = true;
    f.size = content.size();
    f.asContent = true;
    return f;
}

bool ofFileHolds(const ofFileBytes& record, const std::string& bytes, const std::string& content) {
    if (!record.known || record.size != bytes.size()) return false;
    if (record.asContent) return content.size() >= bytes.size() && content.compare(0, bytes.size(), bytes) == 0;
    return ofFileBytesOf(bytes) == record;
}

bool ofReplaceFileContent(const std::string& path, const std::string& content, std::string* error,
                          const ofFileAppend* append, ofFileBytes* after) {
    ofFileBytes ignored;
    ofFileBytes& now = after ? *after : ignored;
    now = ofFileBytes();

    ofReachedFile f = ofReachFile(path);
    if (!f.danglingLink) {
        if (f.err == ENOENT && !f.throughLink) return writeNewFile(path, content, error, now, after != nullptr);
        if (!f.reached()) return ofFailWith(error, ofReachFailure(path, f));
        if (!f.regular()) return ofFailWith(error, path + " is not a regular file");
        return replaceExisting(path, f, content, append, error, now, after != nullptr);
    }
    if (!createLinkTarget(path, error)) return false;
    f = ofReachFile(path);
    if (!f.regular()) return ofFailWith(error, path + " changed while it was being saved");
    if (replaceExisting(path, f, content, append, error, now, after != nullptr)) return true;
    removeIfStillEmpty(f);
    return false;
}

bool ofFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
