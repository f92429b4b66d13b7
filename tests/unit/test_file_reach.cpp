// Reaching a file as the kernel does: what is at the end of a path, held
// without being opened.

#include "ofFileReach.h"

#include "param_name.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReachCase {
    const char* name;
    std::function<void()> arrange;  // makes data/f (and what it needs)
    int err;                        // what ofReachFile says
    bool throughLink;
    bool danglingLink;
    mode_t type;     // S_IFREG, ... when reached
    const char* at;  // the name the thing itself has, in data/
};

class FileReach : public ::testing::TestWithParam<ReachCase> {
protected:
    ScratchFolder folder;
};

TEST_P(FileReach, SaysWhatIsAtThePathWithoutOpeningIt) {
    const ReachCase& c = GetParam();
    ASSERT_FALSE(folder.path.empty());
    c.arrange();
    ofReachedFile f = ofReachFile("data/f");
    EXPECT_EQ(f.err, c.err) << std::strerror(f.err);
    EXPECT_EQ(f.throughLink, c.throughLink);
    EXPECT_EQ(f.danglingLink, c.danglingLink);
    if (c.err != 0) {
        EXPECT_FALSE(f.handle.open());
        return;
    }
    EXPECT_EQ(f.st.st_mode & S_IFMT, c.type);
    EXPECT_EQ(f.regular(), c.type == S_IFREG);
    char real[4096];
    ASSERT_TRUE(realpath(folder.path.c_str(), real));
    EXPECT_EQ(f.path(), std::string(real) + "/data/" + c.at);
    // The folder opened for it holds it under that name.
    ofFd dir(ofOpenReachedFolder(f));
    EXPECT_TRUE(dir.open()) << std::strerror(errno);
}

const ReachCase kCases[] = {
    {"a plain file", [] { writeBytes("data/f", "x"); }, 0, false, false, S_IFREG, "f"},
    {"a link to a file", [] { writeBytes("data/g", "x"), symlink("g", "data/f"); }, 0, true, false, S_IFREG, "g"},
    {"a chain of two links",
     [] { writeBytes("data/h", "x"), symlink("h", "data/g"), symlink("g", "data/f"); }, 0, true, false, S_IFREG, "h"},
    {"a FIFO", [] { mkfifo("data/f", 0600); }, 0, false, false, S_IFIFO, "f"},
    {"a link to a FIFO", [] { mkfifo("data/g", 0600), symlink("g", "data/f"); }, 0, true, false, S_IFIFO, "g"},
    {"a folder", [] { mkdir("data/f", 0700); }, 0, false, false, S_IFDIR, "f"},
    {"nothing", [] {}, ENOENT, false, false, 0, ""},
    {"a link to nothing", [] { symlink("gone", "data/f"); }, ENOENT, true, true, 0, ""},
    {"a link loop", [] { symlink("g", "data/f"), symlink("f", "data/g"); }, ELOOP, true, false, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Files, FileReach, ::testing::ValuesIn(kCases), ByCaseName());

// A device lives where it lives, not in data/.
TEST(FileReachDevice, ALinkToADeviceIsTheDeviceItself) {
    ScratchFolder folder;
    ASSERT_EQ(symlink("/dev/null", "data/f"), 0);
    ofReachedFile f = ofReachFile("data/f");
    ASSERT_EQ(f.err, 0);
    EXPECT_EQ(f.path(), "/dev/null");
    EXPECT_STREQ(ofFileKindName(f.st.st_mode), "a character device");
}

TEST(FileReachOpen, OpensTheFileReachedEvenAfterItsNameMovesOn) {
    ScratchFolder folder;
    writeBytes("data/f", "old");
    ofReachedFile f = ofReachFile("data/f");
    ASSERT_TRUE(f.regular());
    ASSERT_EQ(rename("data/f", "data/kept"), 0);
    writeBytes("data/f", "new");
    ofFd in(ofOpenReached(f, O_RDONLY));
    ASSERT_TRUE(in.open());
    char buf[8] = {};
    EXPECT_EQ(read(in.fd, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "old");
    // The folder's name for it now names another file.
    errno = 0;
    EXPECT_EQ(ofOpenReachedFolder(f), -1);
    EXPECT_EQ(errno, ESTALE);
}

}  // namespace
