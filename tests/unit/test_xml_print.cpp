// The document's printed form, made in memory: byte for byte what TinyXML's
// file printer writes, on every file the tests and fuzzers hold, on records
// built through the addon and on generated trees holding every kind of node;
// and a save after any change prints what a fresh document would.

#include "xml_corpus.h"
#include "fixtures/data_folder.h"
#include "ofxXmlPrint.h"
#include "ofxXmlSettings.h"
#include "support/xml_reference.h"
#include "testAppRecord.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string barePrinted(const TiXmlDocument& doc) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    doc.Accept(&printer);
    return printer.Str();
}

TEST(XmlPrint, EveryCorpusFilePrintsAsTheFilePrinterPrintsIt) {
    const std::vector<CorpusFile> files = xmlCorpusFiles();
    for (const CorpusFile& f : files) {
        TiXmlDocument doc;
        parseAsLoaded(doc, f.text);  // whatever TinyXML makes of it is a tree to print
        EXPECT_EQ(ofxXmlPrint(doc), filePrinted(doc)) << f.path;
    }
    EXPECT_GE(files.size(), 25u);
}

// TinyXML's in-memory printer alone parts from the file printer for CDATA,
// for text beside other nodes and for a declaration inside an element (the
// file printer does not indent it); the printing used keeps to the file printer.
TEST(XmlPrint, TheInMemoryPrinterDiffersOnlyForCdataTextBesideOtherNodesAndInnerDeclarations) {
    struct Case { const char* text; bool inMemoryAgrees; };
    const Case cases[] = {
        {"<a><b>1</b><c /></a>", true},
        {"<a>1 &lt; 2 &amp; &quot;q&quot; &apos;s &gt;</a>", true},
        {"<a x=\"1\" y='say \"hi\"' z=\"&lt;&amp;\" />", true},
        {"<!-- a note --><a />", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><a />", true},
        {"<!DOCTYPE a><a />", true},
        {"<a></a><b />", true},
        {"\xEF\xBB\xBF<a>\xC3\xA9\xE2\x82\xAC</a>", true},
        {"<a><b>1</b><!--c--><c>2</c></a>", true},
        {"<a>&#x41;&#10;</a>", true},
        {"<a><![CDATA[x < y]]></a>", true},  // at the top level the two happen to meet
        {"<a><b><![CDATA[x]]></b></a>", false},
        {"<![CDATA[x]]><a />", false},
        {"<a>text<b /></a>", false},
        {"<a><b />text</a>", false},
        {"<a>t<!--c--></a>", false},
        {"<r><a>t<b>u<c/>v</b></a></r>", false},
        {"<a><b>1</b><?xml version=\"1.0\" ?></a>", false},
        {"<a><?xml version=\"1.0\" ?></a>", false},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        parseAsLoaded(doc, c.text);
        ASSERT_FALSE(doc.Error()) << c.text;
        EXPECT_EQ(barePrinted(doc) == filePrinted(doc), c.inMemoryAgrees) << c.text;
        EXPECT_EQ(ofxXmlPrint(doc), filePrinted(doc)) << c.text;
    }
}

// Random trees of every kind of node: elements with attributes, texts that
// need escaping, CDATA, comments, unknown markup, text beside elements.
class TreeMaker {
public:
    explicit TreeMaker(unsigned seed) : rng_(seed) {}
    void fill(TiXmlNode& parent, int depth) {
        const int children = pick(0, depth > 4 ? 1 : 4);
        for (int i = 0; i < children; ++i) {
            switch (pick(0, 9)) {
                case 0:
                case 1: {
                    TiXmlText text(word(true));
                    text.SetCDATA(pick(0, 3) == 0);
                    parent.InsertEndChild(text);
                    break;
                }
                case 2: {
                    TiXmlComment comment(word(false).c_str());
                    parent.InsertEndChild(comment);
                    break;
                }
                case 3: {
                    if (pick(0, 3) == 0) {
                        TiXmlDeclaration declaration("1.0", "", "");
                        parent.InsertEndChild(declaration);
                        break;
                    }
                    TiXmlUnknown unknown;
                    unknown.SetValue("!DOCTYPE " + name());
                    parent.InsertEndChild(unknown);
                    break;
                }
                default: {
                    TiXmlElement e(name());
                    for (int a = pick(0, 2); a > 0; --a) e.SetAttribute(name() + std::to_string(a), word(true));
                    TiXmlNode* inserted = parent.InsertEndChild(e);
                    fill(*inserted, depth + 1);
                }
            }
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string name() {
        static const char* const names[] = {"Animation", "Points", "Point", "x", "y", "a", "_b", "c-d", "e.f"};
        return names[pick(0, 8)];
    }
    std::string word(bool markup) {
        static const char* const pieces[] = {"1.5", " ", "text", "\xC3\xA9", "-0.000001"};
        static const char* const markupPieces[] = {"&", "<", ">", "\"", "'", "&amp;"};
        std::string s;
        for (int i = pick(0, 4); i > 0; --i) s += markup && pick(0, 2) == 0 ? markupPieces[pick(0, 5)] : pieces[pick(0, 4)];
        return s.empty() ? "v" : s;
    }
    std::mt19937 rng_;
};

TEST(XmlPrint, GeneratedTreesPrintAsTheFilePrinterPrintsThem) {
    int mixed = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        TiXmlDocument doc;
        TreeMaker(seed).fill(doc, 0);
        const std::string want = filePrinted(doc);
        EXPECT_EQ(ofxXmlPrint(doc), want) << "seed " << seed;
        mixed += barePrinted(doc) != want;
    }
    // The trees do hold what the in-memory printer alone would print otherwise.
    EXPECT_GT(mixed, 100);
}

// Records as the editor builds them, through its own steps: what the
// document prints is what the file printer prints for the same tree read back.
TEST(XmlPrint, RecordsBuiltThroughTheAddonPrintAsTheFilePrinterPrintsThem) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coordinate(-1e4, 1e4);
    ofxXmlSettings xml;
    for (int r = 0; r < 5; ++r) {
        openRecord(xml, "Animation", true);
        for (int k = 0; k < 2; ++k) {
            std::vector<ofxPoint2f> points;
            for (int i = 0; i < 300 * r; ++i) {
                const float x = static_cast<float>(coordinate(rng));
                const float y = static_cast<float>(coordinate(rng));
                points.push_back(ofxPoint2f(x, y));
            }
            appendPoints(xml, k, points);
        }
        xml.popTag();
        const std::string printed = xml.toString();
        TiXmlDocument back;
        parseAsLoaded(back, printed);
        ASSERT_FALSE(back.Error());
        EXPECT_EQ(printed, filePrinted(back)) << "after record " << r;
    }
}

// A save prints only what was appended since the last one; whatever changed
// in what was printed before must be printed anew. Every step of each
// sequence is printed after it (so the kept form is used and kept up) and
// compared with a document that ran the same steps and prints once.
TEST(XmlPrint, EveryChangeShowsInThePrintedForm) {
    using Step = std::function<void(ofxXmlSettings&)>;
    auto record = [](const std::string& time) {
        return [time](ofxXmlSettings& x) {
            x.addTag("Animation");
            x.pushTag("Animation", x.getNumTags("Animation") - 1);
            x.setValue("Meta:Time", time, 0);
            x.addTag("Points");
            x.pushTag("Points", 0);
            for (int i = 0; i < 3; ++i) x.setValue("Point:x", i * 0.5, x.addTag("Point"));
            x.popTag();
            x.popTag();
        };
    };
    auto inRecord = [](int r, Step inside) {
        return [r, inside](ofxXmlSettings& x) {
            x.pushTag("Animation", r);
            inside(x);
            x.popTag();
        };
    };
    const std::vector<std::vector<Step>> sequences = {
        {record("1"), record("2"), record("3")},
        // A value in the first, already printed, record changes.
        {record("1"), record("2"), inRecord(0, [](ofxXmlSettings& x) { x.setValue("Meta:Time", "changed", 0); })},
        // An element appended deep in a printed record.
        {record("1"), inRecord(0, [](ofxXmlSettings& x) {
             x.pushTag("Points", 0);
             x.setValue("Point:y", 9.0, 1);
             x.popTag();
         }),
         record("2")},
        // A whole record's content replaced from the top level, then more appended.
        {record("1"), record("2"), [](ofxXmlSettings& x) { x.setValue("Animation", "flat", 1); }, record("3")},
        // The last printed record changes, and one before it.
        {record("1"), record("2"), inRecord(1, [](ofxXmlSettings& x) { x.addTag("Extra"); }),
         inRecord(0, [](ofxXmlSettings& x) { x.setValue("Meta:Date", "5/3/2010", 0); })},
        // Top-level chains appended next to printed records.
        {record("1"), [](ofxXmlSettings& x) { x.setValue("Shape:Meta:Time", "9:7", 5); },
         [](ofxXmlSettings& x) { x.setValue("Shape:Meta:Time", "9:8", 0); }, record("2")},
        // A file read in, then records added and an old one changed.
        {[](ofxXmlSettings& x) { x.loadFile("SavedShapes.xml"); }, record("1"),
         inRecord(0, [](ofxXmlSettings& x) { x.setValue("Meta:Time", "0:0:0", 0); }), record("2")},
        // Reading a file drops everything printed before.
        {record("1"), [](ofxXmlSettings& x) { x.loadFile("SavedShapes.xml"); }, record("2")},
    };
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    placeFixture("bom_and_declaration.xml");
    for (size_t s = 0; s < sequences.size(); ++s) {
        ofxXmlSettings stepwise;
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            sequences[s][i](stepwise);
            ofxXmlSettings once;
            for (size_t j = 0; j <= i; ++j) sequences[s][j](once);
            ASSERT_EQ(stepwise.toString(), once.toString()) << "sequence " << s << ", step " << i;
        }
        // And what is saved is that text.
        ASSERT_TRUE(stepwise.saveFile("Copy.xml"));
        EXPECT_EQ(readBytes("data/Copy.xml"), stepwise.toString()) << "sequence " << s;
    }
}

}  // namespace
