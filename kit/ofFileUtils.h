#pragma once
// Saving a file's whole content without costing the user the file: its
// links, owner, group and mode stay, and a failed or killed save never leaves
// half a file where the old one was.

#include <string>

// Makes content the whole content of the file at path, creating it if need be.
//
// A symbolic link stays: the file at the end of its chain is written (a
// dangling link gets its target created). A plain file with one name is
// replaced by a new file written beside it, flushed to disk and renamed over
// it, with its owner, group and mode. Where that cannot be (other hard links,
// a new file that cannot take the owner, group or mode, a folder that takes
// no new file) the file is written in place: from the first byte where the
// old and the new content differ, then cut to length and flushed.
// A file that refuses to be opened for writing is not written at all.
// On failure error (when given) names the file and the reason; a file that
// existed keeps its old content unless an in-place write was cut off.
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
// before it trusts them.
struct ofFileBytes {
    bool known = false;
    unsigned long long size = 0;
    std::string sha256;  // 32 bytes
    bool operator==(const ofFileBytes& o) const { return known == o.known && size == o.size && sha256 == o.sha256; }
};
ofFileBytes ofFileBytesOf(const std::string& bytes);

// A document saved again with only new top-level nodes since the file was
// read or written: content is the whole print, and content from
// appendedFrom on is the print of the new nodes alone.
struct ofFileAppend {
    ofFileBytes before;
    size_t appendedFrom = 0;
};

// The file a write to path reaches: path itself, or where its chain of
// symbolic links ends (which need not exist). False with errno's reason when
// the chain loops or a link cannot be read.
bool ofFollowLinks(const std::string& path, std::string& target, int& err);

bool ofFileExists(const std::string& path);
