// The nesting guard held to TinyXML's own parse: where it can follow a text
// as the parser reads it, it counts the parser's depth exactly; where it
// cannot, it counts no less.

#include "ofxXmlNesting.h"
#include "param_name.h"
#include "support/parser_depth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kSignature = "\xEF\xBB\xBF";

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

struct NestingCase {
    const char* name;
    std::string text;
    int parser;  // the depth TinyXML's parser reaches
    int guard;   // what the guard counts
};

std::vector<NestingCase> followedTexts() {
    const std::string record =
        "<Animation><startShape><Point><x>1.000000</x><y>&#x32;.5</y></Point></startShape></Animation>\n";
    return {
        {"nothing", "", 0, 0},
        {"an empty element is a level", "<a/>", 1, 1},
        {"an empty element inside two", "<a><b><c /></b></a><d/>", 3, 3},
        {"text and siblings", "<a><b></b><b><c>1</c></b></a>", 3, 3},
        {"a thousand records behind a declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + repeated(record, 1000), 4, 4},
        {"comments, CDATA and markup hide tags",
         "<!DOCTYPE a><!-- <a><a> --><![CDATA[<a><a>]]><?pi x?><a b='<c><c>' d=\">\"><e/></a>", 2, 2},
        {"a greater-than sign quoted in the declaration", "<?xml version=\">\"<!--<a><a><a>", 2, 2},
        {"a declaration skips other words", "<?xml foo <a> <b><c/></b>", 2, 2},
        {"a declaration inside an element", "<a><?xml version='1'?><b/></a>", 2, 2},
        {"unquoted attribute values", "<a b=1><c d=x/></a>", 2, 2},
        {"plain character references", "<a b=\"&#x3E;&#62;&quot;&#x;\"><b>&#x3C;&lt;&#;</b></a>", 2, 2},
        {"UTF-8 names, values and text", kSignature + "<\xC3\xA9 a=\"\xC3\xBC\"><b>\xF0\x9F\x98\x80</b></\xC3\xA9>", 2, 2},
        {"byte-order marks are white space in UTF-8",
         kSignature + "<a>\xEF\xBB\xBF<b>\xEF\xBF\xBF</b \xEF\xBF\xBE></a>", 2, 2},
        {"an end tag at the top is markup", "</a></a><a><b/></a>", 2, 2},
        {"a less-than sign and a blank start markup", "<a>1 < 2<b></b>3</a><c/>", 1, 1},
        {"text at the top ends the parse", "<a/>x<b><b><b>", 1, 1},
        {"the elements open at an error count", "<a><b><c><d x></d></c></b></a>", 4, 4},
        {"another end tag ends the parse", "<a></b><c><c><c>", 1, 1},
        {"an end tag with more to its name ends the parse", "<a></ab><c><c>", 1, 1},
        {"a name given twice ends the parse", "<a x=\"1\" x=\"2\"><b><b>", 1, 1},
        {"an end tag may end in white space", "<a><b></b ><b><c/></b></a>", 3, 3},
        {"an unfinished comment ends the parse", "<a><!-- <b><b>", 1, 1},
        {"a zero byte ends the parse", std::string("<a>\0<b><b>", 10), 1, 1},
        {"never closed", "<a><a><a>", 3, 3},
    };
}

// Where a UTF-8 lead byte takes ASCII bytes with it, or "&#" does not start a
// plain reference, the parser reads what a byte-by-byte reading cannot
// tell: from the last node start before, every "<" that could open an
// element counts.
std::vector<NestingCase> unfollowedTexts() {
    return {
        {"a UTF-8 lead byte takes the closing quote", kSignature + "<a b=\"\xF0\"<!--\"><a><a><a>", 4, 4},
        {"a UTF-8 lead byte takes the end tag's less-than sign", "<?xml version=\"1.0\"?><a>\xC3</a><b><b>", 3, 3},
        {"a lone lead byte at the end", kSignature + "<a><b/>\xE0", 2, 2},
        {"a reference runs past the closing quote", "<a b=\"&#x\"><c><d>x;\"/>", 1, 3},
        {"a reference runs past an end tag", "<a>&#</a><b><c/></b>#;</a>", 1, 3},
        {"an encoding named with a reference", "<?xml encoding=\"&#x55;TF-8\"?><a>\xC3</a>", 1, 1},
    };
}

class XmlNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(XmlNestingTest, CountsNoLessThanTheParserReaches) {
    const NestingCase& c = GetParam();
    EXPECT_EQ(parserDepth(c.text), c.parser);
    EXPECT_EQ(xmlNestingDepth(c.text, 256), c.guard);
    EXPECT_GE(c.guard, c.parser);
    // A lower limit only stops the count.
    if (c.guard > 0) {
        EXPECT_EQ(xmlNestingDepth(c.text, c.guard - 1), c.guard);
    }
}

INSTANTIATE_TEST_SUITE_P(Followed, XmlNestingTest, ::testing::ValuesIn(followedTexts()), ByCaseName());
INSTANTIATE_TEST_SUITE_P(NotFollowed, XmlNestingTest, ::testing::ValuesIn(unfollowedTexts()), ByCaseName());

TEST(XmlNestingDepthAtScale, CountsDepthNotTheNumberOfElements) {
    // Where the text cannot be followed from the start on, every "<" counts.
    const std::string records = repeated("<r><x>1</x></r>", 100);
    EXPECT_EQ(xmlNestingDepth(records, 256), 2);
    EXPECT_EQ(xmlNestingDepth(kSignature + "<a b=\"\xF0\"/>" + records, 256), 201);
    // Not UTF-8: the same byte is one character, and the text is followed.
    EXPECT_EQ(xmlNestingDepth(records + "<a b=\"\xF0\"/>", 256), 2);
}

}  // namespace
