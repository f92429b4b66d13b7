// Writing the panel's settings file and its ".bak" copy over what is there:
// links stay, a write-protected file is left alone and the failure said.

#include "fixtures/data_folder.h"
#include "ofxSimpleGuiSettingsFile.h"
#include "param_name.h"
#include "fixtures/user_folder.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both paths are relative to the test's folder; the write call below is given only the bare name,
// and the expected messages show it landing under data/.
const char* const kMain = "data/ofxSimpleGuiToo.xml";
const char* const kBak = "data/ofxSimpleGuiToo.xml.bak";
// kOld marks content a write must leave alone, and kNew is what every file the write reaches must
// hold afterwards.
const std::string kOld = "<options>old</options>\n";
const std::string kNew = "<options>\n    <doDraw>1</doDraw>\n</options>\n";
// This line is printed once the main file is written. In the write-protected backup case it comes
// before the backup's failure line, so the main file is written first.
const std::string kSavedLine = "ofxSimpleGuiToo::saveToXML( ofxSimpleGuiToo.xml )\n";

// One row of the table. arrange builds the files before the write, written is the expected return
// value, and printed is the exact stdout. The three lists are checked afterwards.
struct SettingsCase {
    const char* name;
    std::function<void()> arrange;
    bool written;
    std::string printed;
    std::vector<std::pair<std::string, std::string>> files;  // path, content afterwards
    std::vector<std::string> links;                          // still symbolic links afterwards
    std::vector<std::string> fifos;                          // still FIFOs afterwards
};

// With a write-protected main file, the backup still receives kNew and no saved line is printed,
// so a failure on one file does not stop the other. In the hard-link case both names end up with
// kNew, which shows the backup is rewritten in place and not replaced by a new file.
std::vector<SettingsCase> settingsCases() {
    return {
        {"plain files", [] { writeUserFile(kMain, kOld, 0644); }, true, kSavedLine, {{kMain, kNew}, {kBak, kNew}}, {}, {}},
        {"a write-protected settings file", [] { writeUserFile(kMain, kOld, 0444); }, false,
         "ofxSimpleGuiToo: could not save data/ofxSimpleGuiToo.xml: data/ofxSimpleGuiToo.xml is not writable: "
         "Permission denied\n",
         {{kMain, kOld}, {kBak, kNew}}, {}, {}},
        {"a write-protected backup", [] { writeUserFile(kBak, kOld, 0444); }, false,
         kSavedLine + "ofxSimpleGuiToo: could not save data/ofxSimpleGuiToo.xml.bak: data/ofxSimpleGuiToo.xml.bak is "
                      "not writable: Permission denied\n",
         {{kMain, kNew}, {kBak, kOld}}, {}, {}},
        {"both linked to files elsewhere",
         [] {
             // elsewhere/settings.bak is never created, so the backup link dangles and the case
             // expects the write to create its target.
             writeUserFile("elsewhere/settings.xml", kOld, 0644);
             // Link targets resolve from the link's own folder, data/, which is why they start
             // with ../.
             fs::create_symlink("../elsewhere/settings.xml", kMain);
             fs::create_symlink("../elsewhere/settings.bak", kBak);
         },
         true, kSavedLine, {{"elsewhere/settings.xml", kNew}, {"elsewhere/settings.bak", kNew}}, {kMain, kBak}, {}},
        {"a FIFO at the settings file's name", [] { mkfifo(kMain, 0666); }, false,
         "ofxSimpleGuiToo: could not save data/ofxSimpleGuiToo.xml: data/ofxSimpleGuiToo.xml is not a regular file\n",
         {{kBak, kNew}}, {}, {kMain}},
        {"the backup a link to a device",
         [] { fs::create_symlink("/dev/null", kBak); }, false,
         kSavedLine + "ofxSimpleGuiToo: could not save data/ofxSimpleGuiToo.xml.bak: data/ofxSimpleGuiToo.xml.bak is "
                      "not a regular file\n",
         {{kMain, kNew}}, {kBak}, {}},
        {"a backup with a second hard link",
         [] {
             writeUserFile(kBak, kOld, 0644);
             // The two names share one file, so a write through the backup must show up under
             // elsewhere/also.bak too.
             fs::create_hard_link(kBak, "elsewhere/also.bak");
         },
         true, kSavedLine, {{kBak, kNew}, {"elsewhere/also.bak", kNew}}, {}, {}},
    };
}

class SettingsFile : public UserFolderTest<SettingsCase> {};

TEST_P(SettingsFile, WritesKeepLinksAndLeaveProtectedFilesAlone) {
    const SettingsCase& c = GetParam();
    // The setup runs in the test process itself, before the write is handed to runAsOrdinaryUser.
    c.arrange();

    // Putting the return value and the captured stdout into one string lets a single comparison
    // check both of them and how they pair.
    std::string report = runAsOrdinaryUser([] {
        bool ok = false;
        std::string out = stdoutOf([&] { ok = ofxSimpleGuiWriteSettings("ofxSimpleGuiToo.xml", kNew, true); });
        return std::string(ok ? "written|" : "failed|") + out;
    });
    EXPECT_EQ(report, (c.written ? "written|" : "failed|") + c.printed);
    for (const auto& f : c.files) EXPECT_EQ(readBytes(f.first), f.second) << f.first;
    for (const std::string& link : c.links) EXPECT_TRUE(fs::is_symlink(link)) << link;
    for (const std::string& fifo : c.fifos) EXPECT_TRUE(fs::is_fifo(fifo)) << fifo;
    // This guards the device-link case: writing through data/ofxSimpleGuiToo.xml.bak must leave
    // /dev/null a character device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFile, ::testing::ValuesIn(settingsCases()), ByCaseName());

}  // namespace
