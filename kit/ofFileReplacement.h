#pragma once
// A new file written in a folder and put in a name's place at once: the
// rename route of a save. Nothing of it outlives a kill: it is written while
// it has no name at all (O_TMPFILE), and named only to be renamed over the
// old file the moment after. Where the file system has no unnamed files it
// is written under a temporary name "<name>.tmp-XXXXXX", and the next save
// removes such names this user left.

#include <string>
#include <sys/stat.h>

enum class ofReplaced {
    yes,
    // Nothing was changed, and the old file must be written in place
    // instead: the new file could not carry what the old one has, the
    // folder takes no new file, or the system refused the rename.
    notHere,
    failed,
};

// Puts content in the place of name in the folder dirfd. old (with from, the
// open old file) is what the new file must carry; null for a name where
// there is no file yet, which must still be free when the new one is named.
// shown and shownFolder are the path and the folder a failure names.
ofReplaced ofReplaceByNewFile(int dirfd, const std::string& name, const std::string& content, int from,
                              const struct stat* old, const std::string& shown, const std::string& shownFolder,
                              std::string* error);

// Removes this user's leftovers of earlier saves of name in dirfd: regular
// files with one link, named "<name>.tmp-" and six letters or digits.
void ofRemoveLeftovers(int dirfd, const std::string& name);

// How much longer than the name its temporary name is.
constexpr size_t ofTemporarySuffixLength = 11;
