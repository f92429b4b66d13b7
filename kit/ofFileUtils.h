#pragma once
// Saving a file's whole content without costing the user the file: its
// links, owner, group and mode stay, and a failed or killed save never leaves
// half a file where the old one was.

#include <string>

// Makes content the whole content of the file at path, creating it if need be.
//
// Links are followed by the kernel (its protections apply): the file at the
// end of a chain is written, and a link to nothing gets its file created
// through it. Only a regular file is written: a folder, a FIFO, a socket or
// a device is left as it is ("<path> is not a regular file").
// A plain file with one name is replaced by a new file written beside it
// (with no name until it is complete), flushed to disk and renamed over it,
// with its owner, group, mode and extended attributes (ACLs, SELinux
// context). Where that cannot be (other hard links, a new file that cannot
// carry all of that, a folder that takes no new file, a rename the system
// refuses: a file mounted over its name, a name too long for a temporary
// one) the file is written in place, and never so that an earlier byte can
// be lost: the new part is appended after its last byte where it still
// holds what append->before records (or what content begins with); else it
// is rewritten whole with a complete copy of it kept beside it meanwhile
// ("<name>.backup-<n>"), and where no copy can be made it is not written.
// A file that refuses to be opened for writing is not written at all.
// On failure error (when given) names the file and the reason, and a file
// that existed holds its old content (or, said in error, a copy of it does).
//
// append (when given) says what the caller knows of the file: the bytes it
// held when the caller last read or wrote it, and where in content the text
// appended since begins. after (when given) receives what the file holds
// when the call returns, as far as it is known.
struct ofFileBytes;
struct ofFileAppend;
bool ofReplaceFileContent(const std::string& path, const std::string& content, std::string* error = nullptr,
                          const ofFileAppend* append = nullptr, ofFileBytes* after = nullptr);

// The bytes a file held when this program last read or wrote it: how many,
// and their SHA-256, so that a save can check that they are still there
// before it trusts them. Where the file held exactly the content it was just
// given, no hash is taken (asContent): the next save checks the file against
// its own content byte for byte instead, as it reads the file anyway.
struct ofFileBytes {
    bool known = false;
    unsigned long long size = 0;
    std::string sha256;      // 32 bytes; empty where asContent
    bool asContent = false;  // the file held the first size bytes of the content written
    bool operator==(const ofFileBytes& o) const {
        return known == o.known && size == o.size && sha256 == o.sha256 && asContent == o.asContent;
    }
};
ofFileBytes ofFileBytesOf(const std::string& bytes);
ofFileBytes ofFileBytesOf(const char* data, size_t size);
// The record of a file that holds content, whole, as written.
ofFileBytes ofFileBytesAsContent(const std::string& content);
// Whether a file that holds bytes holds what record says, for a save of
// content (an asContent record: bytes are where content begins).
bool ofFileHolds(const ofFileBytes& record, const std::string& bytes, const std::string& content);

// A document saved again with only new top-level nodes since the file was
// read or written: content is the whole print, and content from
// appendedFrom on is the print of the new nodes alone.
struct ofFileAppend {
    ofFileBytes before;
    size_t appendedFrom = 0;
};

bool ofFileExists(const std::string& path);
