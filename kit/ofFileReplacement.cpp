/*
 * Writes new content into a new file in the same folder and puts it under the name.
 * ofReplaceByNewFile removes leftovers, opens the new file unnamed or under a random temporary
 * name (openNewFile), gives it the old file's attributes, then writes, flushes and names it. With
 * no old file, the name is taken only while still free (putNew); with one, the new file gets a
 * temporary name (nameIt) and is renamed over the old one (putOver). Failures that only rule this
 * route out come back as notHere, so the caller can write in place instead.
 */
#include "ofFileReplacement.h"

#include "ofFileAttributes.h"
#include "ofFileReach.h"
#include "ofFileSteps.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// Its five characters plus the six random ones make the 11 of ofTemporarySuffixLength.
const char kTemporaryMark[] = ".tmp-";

std::string temporaryName(const std::string& name) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string t = name + kTemporaryMark;
    // sizeof letters - 1 leaves out the terminating NUL, so each character is one of the 62
    // letters and digits.
    for (int i = 0; i < 6; ++i) t += letters[random() % (sizeof letters - 1)];
    return t;
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string stem = name + kTemporaryMark;
    // Only exactly six letters or digits after the mark match what temporaryName makes.
    if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0) return false;
    for (size_t i = stem.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// The new file, as yet without a name where the file system allows; named
// says what name it has otherwise.
int openNewFile(int dirfd, const std::string& name, mode_t mode, std::string& named, int& err) {
    int fd = ofOpenUnnamed(dirfd, mode);
    // Any error other than a missing O_TMPFILE is final, and err carries it.
    if (fd >= 0 || !ofUnnamedUnsupported(errno)) {
        err = errno;
        return fd;
    }
    // Up to 100 random names are tried; only a name that is already taken leads to another try.
    for (int tries = 0; tries < 100; ++tries) {
        std::string t = temporaryName(name);
        fd = openat(dirfd, t.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            named = t;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    err = errno;
    return -1;
}

// Gives the unnamed file a temporary name (the named one has one already).
int nameIt(int fd, int dirfd, const std::string& name, std::string& named) {
    // A non-empty named means openNewFile already created the file under a temporary name.
    if (!named.empty()) return 0;
    for (int tries = 0; tries < 100; ++tries) {
        std::string t = temporaryName(name);
        int e = ofNameUnnamed(fd, dirfd, t);
        if (e == 0) named = t;
        if (e != EEXIST) return e;
    }
    return EEXIST;
}

// Errors of a folder that takes no new file, where the old file may still be written in place.
bool folderRefuses(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Reasons a rename over the old file fails that a write in place does not.
bool renameRefused(int err) { return err == EBUSY || err == EXDEV || err == ENAMETOOLONG || err == EPERM; }

// A new name for a file where there was none: taken only while still free.
int putNew(int fd, int dirfd, const std::string& named, const std::string& name) {
    // Both ways fail with EEXIST rather than take a name that something else got meanwhile.
    if (named.empty()) return ofNameUnnamed(fd, dirfd, name);
    if (renameat2(dirfd, named.c_str(), dirfd, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

int putOver(int dirfd, const std::string& named, const std::string& name) {
    // renameat puts the new file in the old one's place in a single step.
    return renameat(dirfd, named.c_str(), dirfd, name.c_str()) == 0 ? 0 : errno;
}

}  // namespace

void ofRemoveLeftovers(int dirfd, const std::string& name) {
    // A second descriptor of the folder is used because closedir closes the one fdopendir took,
    // and dirfd must stay open.
    int listed = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = fdopendir(listed);
    if (!dir) {
        close(listed);
        return;
    }
    std::vector<std::string> ours;
    while (dirent* e = readdir(dir)) {
        if (!isTemporaryOf(e->d_name, name)) continue;
        struct stat st;
        // Only regular files with one link that this user owns are removed, so nothing another
        // user owns or another name shares is touched.
        if (fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
            st.st_uid == geteuid())
            ours.push_back(e->d_name);
    }
    closedir(dir);
    // Removal waits until the listing is closed, so the folder does not change under readdir.
    for (const std::string& n : ours) unlinkat(dirfd, n.c_str(), 0);
}

ofReplaced ofReplaceByNewFile(int dirfd, const std::string& name, const std::string& content, int from,
                              const struct stat* old, const std::string& shown, const std::string& shownFolder,
                              std::string* error) {
    ofRemoveLeftovers(dirfd, name);
    std::string named;  // the new file's name, once it has one
    int err = 0;
    // With an old file, the new one starts at 0600 until ofCarryAttributes gives it the old mode;
    // a file with no old one gets 0666 less the umask.
    ofFd file(openNewFile(dirfd, name, old ? 0600 : 0666, named, err));
    auto dropName = [&] {
        if (!named.empty()) unlinkat(dirfd, named.c_str(), 0);
        named.clear();
    };
    if (!file.open()) {
        // A folder that refuses new files sends the caller to writing in place; a name with no
        // file yet has no such fallback.
        if (old && folderRefuses(err)) return ofReplaced::notHere;
        ofFailWith(error, "cannot create a file in " + shownFolder, err);
        return ofReplaced::failed;
    }
    // A new file that cannot carry the old one's owner, mode and attributes must not replace it.
    if (old && !ofCarryAttributes(from, *old, file.fd)) {
        dropName();
        return ofReplaced::notHere;
    }
    auto failed = [&](const std::string& what, int e) {
        dropName();
        ofFailWith(error, what, e);
        return ofReplaced::failed;
    };
    if (int e = ofWriteAllAt(file.fd, content.data(), content.size(), 0)) return failed("cannot write " + shown, e);
    if (int e = ofFlush(file.fd)) return failed("cannot flush " + shown, e);
    if (!old) {
        // A named temporary is closed before its rename, so a failed close is reported while its
        // name can still be dropped.
        if (!named.empty()) {
            if (int e = file.closeNow()) return failed("cannot close " + shown, e);
        }
        if (int e = putNew(file.fd, dirfd, named, name)) return failed("cannot create " + shown, e);
        named.clear();  // it is the file now
        // An unnamed file is closed only after linking; the name already holds it by then, so a
        // failed close is reported without removing it.
        if (file.open()) {
            if (int e = file.closeNow()) return ofFailWith(error, "cannot close " + shown, e), ofReplaced::failed;
        }
    } else {
        // Renaming needs a name to rename from, so an unnamed file is first linked under a
        // temporary one.
        if (int e = nameIt(file.fd, dirfd, name, named)) {
            if (renameRefused(e) || folderRefuses(e)) return dropName(), ofReplaced::notHere;
            return failed("cannot replace " + shown, e);
        }
        if (int e = file.closeNow()) return failed("cannot close " + shown, e);
        // After a refused rename the old file is as it was, so the temporary name is dropped and
        // notHere is returned.
        if (int e = putOver(dirfd, named, name)) {
            if (renameRefused(e)) return dropName(), ofReplaced::notHere;
            return failed("cannot replace " + shown, e);
        }
        named.clear();  // it is the file now
    }
    // The folder flush makes the new name last; its result is not checked.
    ofFlushFolder(dirfd);
    return ofReplaced::yes;
}
