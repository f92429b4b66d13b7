#include "ofFileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

bool inOwnGroups(gid_t gid) {
    if (gid == getegid()) return true;
    int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    n = getgroups(n, groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

// Grows buf until a call that fills it fits: the size, or -1 with errno.
template <class Call>
ssize_t readGrowing(std::string& buf, Call call) {
    for (;;) {
        ssize_t want = call(nullptr, 0);
        if (want < 0) return -1;
        buf.resize(static_cast<size_t>(want));
        ssize_t n = call(&buf[0], buf.size());
        if (n >= 0) {
            buf.resize(static_cast<size_t>(n));
            return n;
        }
        if (errno != ERANGE) return -1;
    }
}

// Every extended attribute of fd, sorted by name; false when they cannot be read.
bool attributesOf(int fd, Attributes& out) {
    out.clear();
    std::string names;
    if (readGrowing(names, [fd](char* b, size_t s) { return flistxattr(fd, b, s); }) < 0)
        return errno == ENOTSUP;  // a file system without them: none
    for (size_t at = 0; at < names.size();) {
        std::string name(names.c_str() + at);
        at += name.size() + 1;
        std::string value;
        if (readGrowing(value, [&](char* b, size_t s) { return fgetxattr(fd, name.c_str(), b, s); }) < 0) return false;
        out.emplace_back(name, value);
    }
    std::sort(out.begin(), out.end());
    return true;
}

bool sameOwnerAndMode(int fd, const struct stat& old) {
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The new file's attributes made the old one's: what the new one got from
// its folder (a default ACL, say) and the old one lacks goes first.
bool copyAttributes(const Attributes& old, int to) {
    Attributes got;
    if (!attributesOf(to, got)) return false;
    for (const auto& a : got) {
        bool kept = std::any_of(old.begin(), old.end(), [&](const auto& o) { return o.first == a.first; });
        if (!kept && fremovexattr(to, a.first.c_str()) != 0) return false;
    }
    for (const auto& a : old)
        if (fsetxattr(to, a.first.c_str(), a.second.data(), a.second.size(), 0) != 0) return false;
    return true;
}

}  // namespace

bool ofCanTakeOwner(const struct stat& old) {
    return geteuid() == 0 || (old.st_uid == geteuid() && inOwnGroups(old.st_gid));
}

bool ofCarryAttributes(int from, const struct stat& old, int to) {
    Attributes wanted, got;
    if (!attributesOf(from, wanted)) return false;
    // The owner first: a change of owner clears what depends on it
    // (set-user-ID bits, file capabilities).
    if (fchown(to, old.st_uid, old.st_gid) != 0) return false;
    if (!copyAttributes(wanted, to)) return false;
    // The mode after the ACL: for a file with one, the group bits are its
    // mask, which the ACL just set and the mode now sets again alike.
    if (fchmod(to, old.st_mode & 07777) != 0) return false;
    return sameOwnerAndMode(to, old) && attributesOf(to, got) && got == wanted;
}
