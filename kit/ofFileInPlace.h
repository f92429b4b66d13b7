#pragma once
// Writing a file in place, where no new file may stand in for it, so that
// no kill, full disk or size limit can change a byte it held before:
// - where it still holds exactly what the caller last read or wrote (its
//   size and SHA-256, read through the descriptor written with), or what
//   content begins with, only the new part is written, after its last byte;
//   a write that fails cuts the file back to its old length;
// - else the whole file must be rewritten, and a complete copy of it is kept
//   beside it first ("<name>.backup-<n>", the first free n, flushed with its
//   folder), removed only once the new content is on disk. Where no copy can
//   be made the file is not written at all.

#include <string>

struct ofFileAppend;
struct ofFileBytes;

struct ofInPlaceFile {
    int fd;           // the file, open for writing
    bool readable;    // ... and for reading
    int dirfd;        // its folder, or -1 when that cannot be opened
    std::string name;   // its name in that folder
    std::string shown;  // the path a failure names
    bool recordAfter;   // whether after is wanted (it costs a SHA-256 of the file)
};

// after: what the file holds when the call returns, as far as it is known.
bool ofWriteInPlace(const ofInPlaceFile& file, const std::string& content, const ofFileAppend* append,
                    std::string* error, ofFileBytes& after);

// The name of the n-th copy kept of a file before rewriting it in place.
std::string ofBackupName(const std::string& name, int n);
// n when entry is the n-th such copy of the file named name, else 0.
unsigned long ofBackupNumber(const std::string& entry, const std::string& name);
