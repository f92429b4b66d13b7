// What the document knows of its file, and the append a save passes on: the
// bytes the file held as read (before any line-end change) or as last
// written, and where in the print the nodes it holds end.

#include "fixtures/data_folder.h"
#include "ofxXmlFileRecord.h"
#include "ofxXmlSettings.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kFile = "data/SavedShapes.xml";
const size_t kUnknown = ofxXmlFileRecord::unknown;

ofxXmlFileRecord recordOf(const std::string& path, const std::string& bytes, size_t end) {
    ofxXmlFileRecord r;
    r.path = path;
    r.bytes = ofFileBytesOf(bytes);
    r.printedEnd = end;
    return r;
}

TEST(XmlFileRecord, AnAppendIsOfferedOnlyForTheFileWhoseNodesAreUnchanged) {
    struct Case { const char* name; ofxXmlFileRecord record; std::string path; size_t printed; bool offered; };
    ofxXmlFileRecord unknownBytes = recordOf(kFile, "x", 3);
    unknownBytes.bytes = ofFileBytes();
    const Case cases[] = {
        {"the same file", recordOf(kFile, "<a />\r\n", 6), kFile, 14, true},
        {"nothing appended", recordOf(kFile, "<a />\r\n", 6), kFile, 6, true},
        {"another file", recordOf(kFile, "<a />\r\n", 6), "data/Copy.xml", 14, false},
        {"bytes not known", unknownBytes, kFile, 14, false},
        {"an earlier node changed", recordOf(kFile, "<a />\r\n", kUnknown), kFile, 14, false},
        {"a print shorter than the file's nodes", recordOf(kFile, "<a />\r\n", 20), kFile, 14, false},
    };
    for (const Case& c : cases) {
        ofFileAppend append;
        const ofFileAppend* got = ofxXmlAppendFor(c.record, c.path, c.printed, append);
        EXPECT_EQ(got != nullptr, c.offered) << c.name;
        if (got) {
            EXPECT_TRUE(got->before == c.record.bytes) << c.name;
            EXPECT_EQ(got->appendedFrom, c.record.printedEnd) << c.name;
        }
    }
}

TEST(XmlFileRecord, AfterASaveTheRecordIsWhatTheFileHolds) {
    struct Case { const char* name; bool saved; ofFileBytes after; std::string path; ofxXmlFileRecord want; };
    const ofxXmlFileRecord old = recordOf(kFile, "<a />\r\n", 6);
    const Case cases[] = {
        {"saved", true, ofFileBytesOf("<a />\n<b />\n"), kFile, recordOf(kFile, "<a />\n<b />\n", 12)},
        {"saved to another file", true, ofFileBytesOf("<a />\n<b />\n"), "data/Copy.xml",
         recordOf("data/Copy.xml", "<a />\n<b />\n", 12)},
        {"failed, the old bytes still there", false, ofFileBytesOf("<a />\r\n"), kFile, old},
        {"failed, the bytes not known", false, ofFileBytes(), kFile, [] {
             ofxXmlFileRecord r;
             r.path = kFile;
             return r;
         }()},
        {"failed, other bytes", false, ofFileBytesOf("<a />\n<b"), kFile, recordOf(kFile, "<a />\n<b", kUnknown)},
        {"saved, what it holds not known", true, ofFileBytes(), kFile, [] {
             ofxXmlFileRecord r;
             r.path = kFile;
             return r;
         }()},
    };
    for (const Case& c : cases) {
        ofxXmlFileRecord r = old;
        ofxXmlNoteSaved(r, c.path, c.saved, c.after, 12);
        EXPECT_EQ(r.path, c.want.path) << c.name;
        EXPECT_TRUE(r.bytes == c.want.bytes) << c.name;
        EXPECT_EQ(r.printedEnd, c.want.printedEnd) << c.name;
    }
}

// Through the document: what it remembers after reading a file, after
// changes and after saves, and the append it would pass for the next save.
struct DocumentCase {
    const char* name;
    const char* fixture;  // placed as the file; nullptr: none
    std::function<void(ofxXmlSettings&)> steps;
    bool offered;          // an append for the next save
    std::string appended;  // then: the print from appendedFrom on
};

std::vector<DocumentCase> documentCases() {
    auto addNew = [](ofxXmlSettings& x) { x.addTag("new"); };
    return {
        {"a file with CR LF line ends, a record appended", "crlf_line_ends.xml", addNew, true, "<new />\n"},
        {"a file with signature and declaration, a record appended", "bom_and_declaration.xml", addNew, true,
         "<new />\n"},
        {"a file read, nothing appended", "two_records.xml", [](ofxXmlSettings&) {}, true, ""},
        {"a record appended, then filled", "two_records.xml",
         [](ofxXmlSettings& x) {
             x.addTag("Animation");
             x.pushTag("Animation", 2);
             x.setValue("Meta:Date", "5/3/2010", 0);
             x.popTag();
         },
         true, "<Animation>\n    <Meta>\n        <Date>5/3/2010</Date>\n    </Meta>\n</Animation>\n"},
        {"an earlier record changed", "two_records.xml",
         [](ofxXmlSettings& x) {
             x.addTag("new");
             x.pushTag("Animation", 0);
             x.setValue("Meta:Date", "1/1/2011", 0);
             x.popTag();
         },
         false, ""},
        {"saved, then a record appended", "crlf_line_ends.xml",
         [](ofxXmlSettings& x) {
             x.addTag("first");
             x.saveFile("SavedShapes.xml");
             x.addTag("second");
         },
         true, "<second />\n"},
        {"saved, then the saved record changed", "two_records.xml",
         [](ofxXmlSettings& x) {
             x.addTag("first");
             x.saveFile("SavedShapes.xml");
             x.setValue("first", "changed", 0);
         },
         false, ""},
        {"saved under another name", "two_records.xml",
         [](ofxXmlSettings& x) {
             x.addTag("first");
             x.saveFile("Copy.xml");
         },
         false, ""},
        {"a save that failed", "two_records.xml",
         [](ofxXmlSettings& x) {
             fs::remove_all("data");
             x.addTag("first");
             stdoutOf([&] { x.saveFile("SavedShapes.xml"); });
             fs::create_directory("data");
         },
         false, ""},
        {"no file", nullptr, addNew, false, ""},
        {"a file that cannot be read", "unreadable_cut_off.xml", addNew, false, ""},
    };
}

class XmlDocumentRecordTest : public ::testing::TestWithParam<DocumentCase> {
protected:
    ScratchFolder folder;
};

TEST_P(XmlDocumentRecordTest, TheAppendNamesTheFilesBytesAndTheNewNodes) {
    const DocumentCase& c = GetParam();
    const std::string original = c.fixture ? placeFixture(c.fixture) : "";
    ofxXmlSettings xml;
    stdoutOf([&] { xml.loadFile("SavedShapes.xml"); });
    const ofxXmlFileRecord atLoad = xml.fileRecord();
    if (c.fixture && atLoad.printedEnd != kUnknown) {
        // As read: the raw bytes, and the print of everything read.
        EXPECT_TRUE(atLoad.bytes == ofFileBytesOf(original));
        EXPECT_EQ(atLoad.printedEnd, xml.toString().size());
    }
    c.steps(xml);

    const ofxXmlFileRecord& r = xml.fileRecord();
    const std::string printed = xml.toString();
    ofFileAppend append;
    const ofFileAppend* got = ofxXmlAppendFor(r, "data/SavedShapes.xml", printed.size(), append);
    ASSERT_EQ(got != nullptr, c.offered);
    if (!got) return;
    EXPECT_EQ(printed.substr(got->appendedFrom), c.appended);
    // The bytes named are those the file holds now: read, or last written.
    EXPECT_TRUE(ofFileHolds(got->before, readBytes(kFile), printed));
}

INSTANTIATE_TEST_SUITE_P(Documents, XmlDocumentRecordTest, ::testing::ValuesIn(documentCases()), ByCaseName());

// A large file's bytes are taken in while it is parsed: the record is still
// that of the bytes as read, whether the print kept is the file's own text
// or (a blank line at the end) a print made anew.
TEST(XmlDocumentRecordLarge, ALargeFilesRecordIsOfItsBytesAsRead) {
    ScratchFolder folder;
    const std::string record = readBytes(fixturePath("two_records.xml"));
    std::string text;
    while (text.size() < (3u << 20) / 2) text += record;
    for (const std::string& bytes : {text, text + "\n"}) {
        writeBytes(kFile, bytes);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
        EXPECT_TRUE(xml.fileRecord().bytes == ofFileBytesOf(bytes));
        EXPECT_EQ(xml.fileRecord().printedEnd, text.size());
        EXPECT_EQ(xml.toString(), text);
    }
}

}  // namespace
