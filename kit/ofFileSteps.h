#pragma once
// The small steps a save is made of, on open descriptors. Each step gives 0,
// or errno's reason.

#include <string>
#include <sys/types.h>

// Writes all of data at offset at.
int ofWriteAllAt(int fd, const char* data, size_t size, off_t at);
// Reads the whole file from its first byte to its end into out, whose
// capacity stays (a caller that knows the size reserves it first).
int ofReadWhole(int fd, std::string& out);
int ofFlush(int fd);
int ofCutTo(int fd, size_t size);

// A file that nobody can see yet, in the folder dirfd (O_TMPFILE), with the
// given mode (the umask and the folder's default ACL apply). -1 with errno
// set; EOPNOTSUPP, EISDIR or EINVAL when the file system has no such files.
int ofOpenUnnamed(int dirfd, mode_t mode);
bool ofUnnamedUnsupported(int err);
// Gives the unnamed file fd the name in dirfd; EEXIST when it is taken.
int ofNameUnnamed(int fd, int dirfd, const std::string& name);

// Makes the folder's entries durable.
int ofFlushFolder(int dirfd);

// failure text: "what: reason".
bool ofFailWith(std::string* error, const std::string& what, int err);
bool ofFailWith(std::string* error, const std::string& what);
