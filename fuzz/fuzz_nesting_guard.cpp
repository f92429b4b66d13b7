// Arbitrary bytes (up to 1 MiB) as a file's text, held against TinyXML's own
// parse: the nesting guard never counts less than the depth TinyXML's parser
// reaches (support/parser_depth.h says why the parsed tree's depth is that
// depth, a parse stopped by an error included); where nothing in the text
// makes the guard give up following it, it counts exactly that depth; a
// lower limit only stops the count; and a file the loader accepts (up to
// 64 KiB) prints, as a save writes it, into a text the guard accepts again,
// counting no less than TinyXML parses from it.

#include "fuzz_env.h"

#include "ofxXmlNesting.h"
#include "ofxXmlSettings.h"
#include "support/parser_depth.h"

#include <cstdint>
#include <string>

namespace {

const int kLimit = ofxXmlSettings::MAX_NESTING;
const size_t kLoaderLimit = 64 << 10;

// Nothing the guard stops following at: no "&" (character references, and
// an encoding named with one) and no UTF-8 lead byte.
bool followedThroughout(const std::string& text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '&' || (u >= 0xC2 && u <= 0xF4)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzenv::enterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int guard = xmlNestingDepth(text, kLimit);
    FUZZ_CHECK(guard >= 0 && guard <= kLimit + 1);
    if (guard >= 1) FUZZ_CHECK(xmlNestingDepth(text, guard - 1) == guard);

    // TinyXML's parse takes time with the square of the depth: only where
    // the guard lets it run, as the loader does.
    if (guard <= kLimit) {
        const int parser = parserDepth(text);
        FUZZ_CHECK(guard >= parser);
        if (followedThroughout(text)) FUZZ_CHECK(guard == parser);
    }

    // The loader's write-back check prints with an indentation that grows
    // with the depth: past 64 KiB a text can take it past the time limit.
    if (size > kLoaderLimit) return 0;
    fuzzenv::clearData();
    fuzzenv::writeFile("data/SavedShapes.xml", data, size);
    ofxXmlSettings xml;
    if (xml.loadFile("SavedShapes.xml")) {
        const std::string printed = xml.toString();
        const int again = xmlNestingDepth(printed, kLimit);
        FUZZ_CHECK(again <= kLimit);
        if (printed.size() <= parserdepth::ParserThread::kLargestText) FUZZ_CHECK(again >= parserDepth(printed));
    }
    return 0;
}
