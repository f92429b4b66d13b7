#include "ofxXmlUnreadable.h"

#include "ofFileReach.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Keeps file (a name in the folder dir) under the name aside unless that
// name is taken: 0, EEXIST, or errno's reason. A move, not a second name: a
// file with two names is written in place, and the save that follows would
// write over it.
int keepUnder(int dir, const std::string& file, const std::string& aside) {
    if (renameat2(dir, file.c_str(), dir, aside.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse to replace: look first.
    struct stat st;
    if (fstatat(dir, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renameat(dir, file.c_str(), dir, aside.c_str()) == 0 ? 0 : errno;
}

}  // namespace

void ofxXmlUnreadable::remember(const std::string& path) {
    if (!pending(path)) paths_.push_back(path);
}

void ofxXmlUnreadable::forget(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

bool ofxXmlUnreadable::pending(const std::string& path) const {
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

bool ofxXmlUnreadable::setAside(const std::string& path) {
    const ofReachedFile file = ofReachFile(path);
    if (!file.reached()) {
        if (file.err == ENOENT) {
            forget(path);
            return true;
        }
        std::printf("Could not save %s (%s)\n", path.c_str(), ofReachFailure(path, file).c_str());
        return false;
    }
    if (!file.regular()) {
        std::printf("Could not save %s (%s is not a regular file: left as it is)\n", path.c_str(), path.c_str());
        return false;
    }
    ofFd dir(ofOpenReachedFolder(file));
    if (!dir.open()) {
        std::printf("Could not save %s (the unreadable file there could not be kept: %s)\n", path.c_str(),
                    std::strerror(errno));
        return false;
    }
    for (int n = 1; n <= 10000; ++n) {
        const std::string suffix = ".unreadable-" + std::to_string(n);
        // Beside the path itself it is named as the path is; else where it is.
        const std::string shown = file.throughLink ? file.path() + suffix : path + suffix;
        const int err = keepUnder(dir.fd, file.name, file.name + suffix);
        if (err == EEXIST) continue;
        if (err != 0) {
            std::printf("Could not save %s (the unreadable file there could not be kept as %s: %s)\n", path.c_str(),
                        shown.c_str(), std::strerror(err));
            return false;
        }
        std::printf("%s could not be read at start-up: kept as %s\n", path.c_str(), shown.c_str());
        forget(path);
        return true;
    }
    std::printf("Could not save %s (no free name to keep the unreadable file under)\n", path.c_str());
    return false;
}
