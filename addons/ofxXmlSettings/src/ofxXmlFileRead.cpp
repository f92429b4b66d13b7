#include "ofxXmlFileRead.h"

#include "ofFileInPlace.h"
#include "ofFileReach.h"
#include "ofFileSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The whole open file, with room for as much again and spare bytes more
// (the print a save makes grows from it); 0, or errno's reason.
int readAll(int fd, size_t spare, std::string& out) {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    out.reserve(2 * static_cast<size_t>(st.st_size) + spare);
    return ofReadWhole(fd, out);
}

// An in-place save keeps a copy of the old file beside it until the save is
// done; one still there means that save was cut off.
std::vector<std::string> backupsBeside(const std::string& path, const ofReachedFile& file) {
    std::vector<std::pair<unsigned long, std::string>> found;
    int dirFd = ofOpenReachedFolder(file);
    if (dirFd < 0) return {};
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return {};
    }
    while (const dirent* e = readdir(dir)) {
        const unsigned long n = ofBackupNumber(e->d_name, file.name);
        struct stat st;
        if (n > 0 && fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            found.emplace_back(n, e->d_name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    std::vector<std::string> lines;
    for (const auto& f : found) {
        // Beside the path itself it is named as the path is; else where it is.
        const std::string where = file.throughLink ? (file.folder == "/" ? "" : file.folder) + "/" + f.second
                                                   : path + f.second.substr(file.name.size());
        lines.push_back(path + ": a save that wrote over it in place was cut off; the file as it was before that "
                               "save is kept as " + where);
    }
    return lines;
}

}  // namespace

ofxXmlFileRead ofxXmlReadFile(const std::string& path, size_t spare) {
    ofxXmlFileRead r;
    ofReachedFile file = ofReachFile(path);
    if (!file.reached()) {
        if (file.err == ENOENT) {
            r.outcome = ofxXmlFileRead::missing;
        } else if (file.err == ELOOP) {
            r.outcome = ofxXmlFileRead::unreachable;
            r.why = ofReachFailure(path, file) + ": saves fail until the link is mended";
        } else if (file.throughLink) {
            r.outcome = ofxXmlFileRead::unreachable;
            r.why = ofReachFailure(path, file) + ": left as it is; saves fail while the system refuses it";
        } else {
            // A folder on the way that may not be searched: whatever is there is not read.
            r.outcome = ofxXmlFileRead::unreadable;
            r.why = std::strerror(file.err);
        }
        return r;
    }
    r.backups = backupsBeside(path, file);
    if (!file.regular()) {
        r.outcome = ofxXmlFileRead::notRegular;
        r.why = path + " is not a regular file: left as it is (" + ofFileKindName(file.st.st_mode) +
                (file.throughLink ? " at " + file.path() : std::string()) + ")";
        return r;
    }
    ofFd in(ofOpenReached(file, O_RDONLY));
    int err = in.open() ? readAll(in.fd, spare, r.bytes) : errno;
    if (err != 0) {
        r.outcome = ofxXmlFileRead::unreadable;
        r.why = std::strerror(err);
        r.bytes = std::string();
        return r;
    }
    r.outcome = ofxXmlFileRead::read;
    return r;
}
