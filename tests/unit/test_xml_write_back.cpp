// The load's quick check that a file is its own print: it must say so exactly
// when TinyXML's file printer, printing what was read, gives the file's text
// byte for byte (then the second parse is skipped, so a wrong "yes" would let
// through a file that does not write back as read).

#include "fixtures/data_folder.h"
#include "ofxXmlWriteBack.h"
#include "param_name.h"
#include "xml_corpus.h"
#include "support/xml_reference.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSignature = "\xEF\xBB\xBF";

bool isSigned(const std::string& text) { return text.compare(0, 3, kSignature) == 0; }

// What the check must answer: what a save writes of what was read (the file
// printer's text, after the signature when the file had one) is the text.
bool isItsOwnPrint(const std::string& text) {
    TiXmlDocument doc;
    parseAsLoaded(doc, text);
    return !doc.Error() && (isSigned(text) ? kSignature : "") + filePrinted(doc) == text;
}

bool checkSays(const std::string& text) {
    TiXmlDocument doc;
    parseAsLoaded(doc, text);
    return ofxXmlPrintsAsRead(doc, isSigned(text) ? kSignature : "", text);
}

struct WriteBackCase {
    const char* name;
    std::string text;
    bool own;  // the answer, which the reference must give too
};

const std::string kRecord = "<Animation>\n    <Meta>\n        <Date>5/3/2010</Date>\n    </Meta>\n    <Points />\n"
                            "    <Points>\n        <Point>\n            <x>1.000000</x>\n        </Point>\n"
                            "    </Points>\n</Animation>\n";

std::vector<WriteBackCase> writeBackCases() {
    return {
        {"a record as saved", kRecord, true},
        {"two records and an empty element", kRecord + "<Shape />\n" + kRecord, true},
        {"signed", kSignature + kRecord, true},
        {"no line end at the end", kRecord.substr(0, kRecord.size() - 1), false},
        {"a blank line at the end", kRecord + "\n", false},
        {"an empty element without the space", "<a/>\n", false},
        {"an open and close tag for an empty element", "<a></a>\n", false},
        {"tab indentation", "<a>\n\t<b>1</b>\n</a>\n", false},
        {"two spaces indentation", "<a>\n  <b>1</b>\n</a>\n", false},
        {"five spaces indentation", "<a>\n     <b>1</b>\n</a>\n", false},
        {"compact", "<a><b>1</b></a>\n", false},
        {"a closing tag indented wrongly", "<a>\n    <b>1</b>\n    </a>\n", false},
        {"text split over lines", "<a>\n    1\n</a>\n", false},
        {"an attribute", "<a b=\"1\" />\n", true},
        {"an attribute in single quotes", "<a b='1' />\n", false},
        {"an escaped text", "<a>1 &lt; 2</a>\n", true},
        {"an entity TinyXML prints otherwise", "<a>&#60;</a>\n", false},
        {"a quote in the text", "<a>\"</a>\n", false},
        {"a comment between records", kRecord + "<!-- x -->\n" + kRecord, true},
        {"a comment inside an element", "<a>\n    <!-- x -->\n    <b>1</b>\n</a>\n", true},
        {"text beside an element", "<a>1<b>2</b></a>\n", false},
        {"CDATA, which the file printer puts on a line of its own", "<a><![CDATA[x]]></a>\n", false},
        {"CDATA as the file printer prints it", "<a>\n    <![CDATA[x]]>\n</a>\n", true},
        {"a declaration as TinyXML prints it", "<?xml version=\"1.0\" ?>\n" + kRecord, true},
        {"a declaration as others print it", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRecord, false},
        {"a name with UTF-8 letters", "<\xC3\xA9t\xC3\xA9>1</\xC3\xA9t\xC3\xA9>\n", true},
        {"a text with UTF-8 letters", "<a>\xC3\xA9</a>\n", true},
        {"a name that is a prefix of the next", "<a>\n    <ab>1</ab>\n</a>\n", true},
        {"a closing name shorter than the opening", "<ab>\n    <b>1</b>\n</a>\n", false},
    };
}

class XmlWriteBackCheck : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(XmlWriteBackCheck, SaysTheFileIsItsOwnPrintExactlyWhenItIs) {
    const WriteBackCase& c = GetParam();
    ASSERT_EQ(isItsOwnPrint(c.text), c.own) << "the case's answer is not the file printer's";
    EXPECT_EQ(checkSays(c.text), c.own);
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlWriteBackCheck, ::testing::ValuesIn(writeBackCases()), ByCaseName());

// Every file the tests and fuzzers hold, as it is and as TinyXML prints it.
TEST(XmlWriteBackCheckCorpus, AgreesWithTheFilePrinterOnEveryCorpusFile) {
    const std::vector<CorpusFile> files = xmlCorpusFiles();
    for (const CorpusFile& f : files) {
        TiXmlDocument doc;
        parseAsLoaded(doc, f.text);
        for (const std::string& t : {f.text, filePrinted(doc)}) {
            EXPECT_EQ(checkSays(t), isItsOwnPrint(t)) << f.path;
        }
    }
    EXPECT_GT(files.size(), 20u);
}

}  // namespace
