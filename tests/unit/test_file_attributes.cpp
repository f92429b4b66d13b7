// A save that replaces the file carries its extended attributes (POSIX
// ACLs, SELinux context, user attributes) or writes in place instead; it
// never widens anyone's access. Arranged with setfacl and setfattr on a
// folder whose file system holds them.

#include "fixtures/user_folder.h"
#include "ofFileUtils.h"
#include "param_name.h"
#include "support/file_bytes.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const std::string kOld = "<Animation>old</Animation>\n";
const std::string kNew = kOld + "<Animation>new</Animation>\n";

// name -> value of every extended attribute the path has.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> all;
    char names[65536];
    ssize_t n = llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; n > 0 && at < n;) {
        std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[65536];
        ssize_t v = lgetxattr(path.c_str(), name.c_str(), value, sizeof value);
        all[name] = v >= 0 ? std::string(value, static_cast<size_t>(v)) : "(unreadable)";
    }
    return all;
}

std::string describe(const std::map<std::string, std::string>& attributes) {
    std::string s;
    for (const auto& a : attributes) s += a.first + "=" + std::to_string(a.second.size()) + " bytes; ";
    return s;
}

// Runs a command of the acl or attr package; false when it failed.
bool run(const std::string& command) { return std::system((command + " 2>&1").c_str()) == 0; }

// Why the folder's file system cannot hold what these tests need, or "".
std::string unsupported() {
    if (!writeBytes("probe", "x")) return "cannot write a probe file";
    std::string why;
    if (setxattr("probe", "user.probe", "1", 1, 0) != 0) why = "no user attributes";
    else if (!run("setfacl -m u:0:r probe")) why = "no POSIX ACLs (or setfacl missing: scripts/install-deps.sh --tests)";
    else if (!run("setfattr -n user.other -v 1 probe")) why = "setfattr missing: scripts/install-deps.sh --tests";
    unlink("probe");
    return why;
}

enum class Route { replaced, inPlace };

struct AttributeCase {
    const char* name;
    std::string arrange;  // a shell command run as root on data/f (and data/)
    bool asUser;
    Route route;
};

class CarriedAttributes : public UserFolderTest<AttributeCase> {};

TEST_P(CarriedAttributes, AreAllKeptOrTheFileIsWrittenInPlace) {
    const AttributeCase& c = GetParam();
    ASSERT_EQ(geteuid(), 0u) << kArrangingTakesRoot;
    const std::string why = unsupported();
    ASSERT_EQ(why, "") << "the scratch folder's file system (" << folder.path << ") lacks what this test needs";
    ASSERT_TRUE(writeUserFile("data/f", kOld, 0640));
    ASSERT_TRUE(run(c.arrange)) << c.arrange;
    struct stat before;
    ASSERT_EQ(stat("data/f", &before), 0);
    const auto attributes = attributesOf("data/f");

    auto save = [] {
        std::string error;
        return ofReplaceFileContent("data/f", kNew, &error) ? std::string("written") : "failed: " + error;
    };
    EXPECT_EQ(c.asUser ? runAsOrdinaryUser(save) : save(), "written");

    EXPECT_EQ(readBytes("data/f"), kNew);
    struct stat after;
    ASSERT_EQ(stat("data/f", &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.route == Route::inPlace);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(describe(attributesOf("data/f")), describe(attributes));
    EXPECT_TRUE(attributesOf("data/f") == attributes);
}

const AttributeCase kCases[] = {
    {"an ACL", "setfacl -m u:0:r data/f", true, Route::replaced},
    // The group bits stand for the ACL's mask: copied as a mode alone they
    // would give the owning group read and write.
    {"an ACL that gives the owning group nothing", "setfacl -m g::-,u:0:rw data/f", true, Route::replaced},
    {"user attributes", "setfattr -n user.colour -v blue data/f && setfattr -n user.mark -v 0x00ff data/f", true,
     Route::replaced},
    {"a default ACL on the folder the file does not have", "setfacl -d -m u:0:rwx,g::rwx,o::rwx data", true,
     Route::replaced},
    {"an SELinux context, saved by root", "setfattr -n security.selinux -v system_u:object_r:user_home_t:s0 data/f",
     false, Route::replaced},
    // Only a privileged process may set most security attributes, which the
    // owner can still read.
    {"a security attribute the user may not set", "setfattr -n security.note -v kept data/f", true, Route::inPlace},
    {"a trusted attribute, saved by root", "setfattr -n trusted.note -v kept data/f", false, Route::replaced},
};

INSTANTIATE_TEST_SUITE_P(Files, CarriedAttributes, ::testing::ValuesIn(kCases), ByCaseName());

}  // namespace
