/*
 * Carries out the in-place write: ofWriteInPlace reads the whole file through its descriptor, then
 * either appends only the new bytes (appendAfter) or rewrites it (rewriteWithCopy, which goes on
 * only once keepCopy has put a backup beside it). The route depends on whether content begins with
 * the old bytes, or whether the caller's hashed record of the file still matches what was read. On
 * each path, after ends up describing the file's bytes where they are known, and is cleared where
 * a failed write could not be undone.
 */
#include "ofFileInPlace.h"

#include "ofFileReach.h"
#include "ofFileSteps.h"
#include "ofFileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// keepCopy tries the backup numbers 1 up to this many, and gives up with EEXIST when every one is
// taken.
constexpr int kMaxBackups = 10000;

// Writes tail after the file's old bytes. Only on success does the file hold
// old + tail (the whole content where whole says so); else it is cut back to
// old's length.
bool appendAfter(const ofInPlaceFile& f, std::string& old, const char* tail, size_t size, bool whole,
                 std::string* error, ofFileBytes& after) {
    // The length to cut back to is fixed before anything is written, since old is appended to
    // further down.
    const size_t oldSize = old.size();
    auto failed = [&](const std::string& what, int e) {
        // A failed write may leave part of tail on disk. A successful cut and flush keep after as
        // ofWriteInPlace set it for old; otherwise the file's bytes are unknown and after is
        // cleared.
        const bool back = ofCutTo(f.fd, oldSize) == 0 && ofFlush(f.fd) == 0;
        if (!back) after = ofFileBytes();
        return ofFailWith(error, what, e);
    };
    if (int e = ofWriteAllAt(f.fd, tail, size, static_cast<off_t>(oldSize))) return failed("cannot write " + f.shown, e);
    if (int e = ofFlush(f.fd)) return failed("cannot flush " + f.shown, e);
    // With whole, the file now equals the whole content, so its record is just that and its size,
    // with no hash: 100 old bytes and a 50-byte tail give size 150.
    if (f.recordAfter && whole) {
        after = ofFileBytes();
        after.known = after.asContent = true;
        after.size = oldSize + size;
    } else if (f.recordAfter) {
        // Otherwise the new bytes are hashed together with old, which is why old is taken by
        // reference.
        old.append(tail, size);
        after = ofFileBytesOf(old);
    } else {
        after = ofFileBytes();
    }
    return true;
}

// A complete copy of old beside the file, flushed with its folder, under the
// first free backup name; it gets that name only once it is whole.
int keepCopy(const ofInPlaceFile& f, const std::string& old, std::string& copyName) {
    // An unnamed file is tried first, so a partial copy never appears under a backup name; where
    // the file system has none, each name is created exclusively and written instead.
    ofFd copy(ofOpenUnnamed(f.dirfd, 0600));
    const bool unnamed = copy.open();
    if (!unnamed && !ofUnnamedUnsupported(errno)) return errno;
    for (int n = 1; n <= kMaxBackups; ++n) {
        const std::string name = ofBackupName(f.name, n);
        if (unnamed) {
            if (n == 1) {
                // The unnamed copy is written once; later rounds only try to link it under the
                // next number.
                if (int e = ofWriteAllAt(copy.fd, old.data(), old.size(), 0)) return e;
                if (int e = ofFlush(copy.fd)) return e;
            }
            int e = ofNameUnnamed(copy.fd, f.dirfd, name);
            // A taken name moves on to the next n: with name.backup-1 present, the copy becomes
            // name.backup-2.
            if (e == EEXIST) continue;
            if (e) return e;
        } else {
            copy.fd = openat(f.dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (!copy.open() && errno == EEXIST) continue;
            if (!copy.open()) return errno;
            int e = ofWriteAllAt(copy.fd, old.data(), old.size(), 0);
            if (!e) e = ofFlush(copy.fd);
            if (e) {
                // A partly written named copy is removed so it never passes for a backup.
                unlinkat(f.dirfd, name.c_str(), 0);
                return e;
            }
        }
        copyName = name;
        // The mode is set to 0600 again because the creation mode is narrowed by the umask; the
        // folder flush makes the copy's name last before the file itself is touched.
        if (fchmod(copy.fd, 0600) != 0 || ofFlushFolder(f.dirfd) != 0) {
            int e = errno;
            unlinkat(f.dirfd, name.c_str(), 0);
            return e;
        }
        return 0;
    }
    return EEXIST;
}

// Rewrites the whole file with content, a copy of old kept meanwhile. Bytes
// that stay the same are not written.
bool rewriteWithCopy(const ofInPlaceFile& f, const std::string& old, const std::string& content, std::string* error,
                     ofFileBytes& after) {
    std::string copyName;
    // Without the folder no copy can be kept, so the file is not written at all.
    if (f.dirfd < 0) return ofFailWith(error, f.shown + " is not rewritten in place: its folder cannot be opened to keep a copy first");
    if (int e = keepCopy(f, old, copyName))
        return ofFailWith(error, f.shown + " is not rewritten in place: no copy of it can be kept beside it first", e);

    // from is the length of the common prefix: old "abcdef" and content "abXY" give 2, so only
    // "XY" is written at offset 2 and the file is cut to 4 bytes.
    size_t from = 0;
    while (from < old.size() && from < content.size() && old[from] == content[from]) ++from;
    auto failed = [&](const std::string& what, int e) {
        // Undoing puts back old's bytes from from on and its length; only when that reaches the
        // disk is the copy removed.
        bool back = ofWriteAllAt(f.fd, old.data() + from, old.size() - from, static_cast<off_t>(from)) == 0 &&
                    ofCutTo(f.fd, old.size()) == 0 && ofFlush(f.fd) == 0;
        if (back) {
            unlinkat(f.dirfd, copyName.c_str(), 0);
            return ofFailWith(error, what, e);
        }
        // When the undo fails, the copy stays, its name goes into the error, and the file's bytes
        // count as unknown.
        after = ofFileBytes();
        return ofFailWith(error, what + " (its old content is kept as " + copyName + ")", e);
    };
    if (int e = ofWriteAllAt(f.fd, content.data() + from, content.size() - from, static_cast<off_t>(from)))
        return failed("cannot write " + f.shown, e);
    if (int e = ofCutTo(f.fd, content.size())) return failed("cannot write " + f.shown, e);
    if (int e = ofFlush(f.fd)) return failed("cannot flush " + f.shown, e);
    after = f.recordAfter ? ofFileBytesAsContent(content) : ofFileBytes();
    // The copy is removed only after the new content is flushed; the results of the removal and of
    // the folder flush are not checked.
    unlinkat(f.dirfd, copyName.c_str(), 0);
    ofFlushFolder(f.dirfd);
    return true;
}

}  // namespace

namespace {
const char kBackupMark[] = ".backup-";
}

std::string ofBackupName(const std::string& name, int n) { return name + kBackupMark + std::to_string(n); }

unsigned long ofBackupNumber(const std::string& entry, const std::string& name) {
    // entry must be the stem followed by digits only: "a.txt.backup-12" gives 12, while
    // "a.txt.backup-" or "a.txt.backup-1x" gives 0.
    const std::string stem = name + kBackupMark;
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) return 0;
    unsigned long n = 0;
    for (size_t i = stem.size(); i < entry.size(); ++i) {
        // The bound stops n before n * 10 + 9 could overflow even a 32-bit unsigned long; longer
        // numbers count as 0.
        if (entry[i] < '0' || entry[i] > '9' || n > 100000000) return 0;
        n = n * 10 + static_cast<unsigned long>(entry[i] - '0');
    }
    return n;
}

bool ofWriteInPlace(const ofInPlaceFile& f, const std::string& content, const ofFileAppend* append,
                    std::string* error, ofFileBytes& after) {
    after = ofFileBytes();
    // Without the old bytes nothing could be compared, copied or put back.
    if (!f.readable)
        return ofFailWith(error, f.shown + " is not written in place: it cannot be read, to keep what it holds");
    std::string old;
    if (int e = ofReadWhole(f.fd, old)) return ofFailWith(error, "cannot read " + f.shown, e);
    // What the file holds, known from here on: on failure too where it is put
    // back. Bytes that are where content begins need no hash, unless the
    // caller's record is a hash to check them against.
    const bool startsContent = content.size() >= old.size() && content.compare(0, old.size(), old) == 0;
    const bool hashed = append && append->before.known && !append->before.asContent;
    // The record of old is made before writing, so a failure that leaves old in place or puts it
    // back still reports what the file holds. When there is no hash to check against and old is a
    // prefix of content, it is recorded as content, which needs no hash.
    if (f.recordAfter || append) after = hashed || !startsContent ? ofFileBytesOf(old) : ofFileBytesAsContent(old);

    // The file matches the caller's record, so content from appendedFrom on goes after its last
    // byte: a record of 100 bytes, appendedFrom 100 and a 150-byte content write 50 bytes at
    // offset 100.
    if (hashed && append->appendedFrom <= content.size() && after == append->before)
        return appendAfter(f, old, content.data() + append->appendedFrom, content.size() - append->appendedFrom,
                           startsContent && append->appendedFrom == old.size(), error, after);
    if (startsContent)
        return appendAfter(f, old, content.data() + old.size(), content.size() - old.size(), true, error, after);
    // Any other difference means the whole file is rewritten.
    return rewriteWithCopy(f, old, content, error, after);
}
