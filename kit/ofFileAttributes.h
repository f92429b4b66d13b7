#pragma once
// What a file carries besides its bytes (owner, group, mode and extended
// attributes: POSIX ACLs, SELinux context, user attributes), copied onto a
// new file that is to take its place.

#include <sys/stat.h>

// Whether this process can give a new file old's owner and group: root can,
// anyone else only their own user and one of their groups.
bool ofCanTakeOwner(const struct stat& old);

// Gives the file to everything the file from (described by old) has, then
// checks it took each: false when anything differs (a set-group-ID bit the
// kernel dropped, an attribute this user may not set or this file system
// cannot hold), and then the new file must not stand in for the old one.
bool ofCarryAttributes(int from, const struct stat& old, int to);
