#include "ofxXmlNesting.h"

#include <cctype>
#include <cstring>

namespace {

// Position just past the first occurrence of end at or after from, or npos.
size_t skipPast(const std::string& text, size_t from, const char* end) {
    size_t at = text.find(end, from);
    return at == std::string::npos ? at : at + std::strlen(end);
}

// The parser takes "<" followed by a letter, "_" or any byte above 126 as
// the start of an element.
bool startsElement(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 127; }

}  // namespace

int xmlNestingDepth(const std::string& text, int limit) {
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos || lt + 1 >= n) break;
        unsigned char next = static_cast<unsigned char>(text[lt + 1]);
        if (text.compare(lt, 4, "<!--") == 0) {
            i = skipPast(text, lt + 4, "-->");
        } else if (text.compare(lt, 9, "<![CDATA[") == 0) {
            i = skipPast(text, lt + 9, "]]>");
        } else if (next == '/') {
            if (depth > 0) --depth;
            i = skipPast(text, lt + 2, ">");
        } else if (startsElement(next)) {
            // Find the tag's end, stepping over quoted attribute values.
            size_t j = lt + 1;
            char quote = 0;
            for (; j < n; ++j) {
                char c = text[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            bool empty = j < n && text[j - 1] == '/';
            if (!empty && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return limit + 1;
            }
            i = j < n ? j + 1 : n;
        } else {
            // Declarations, processing instructions, DOCTYPE and stray "<".
            i = skipPast(text, lt + 1, ">");
        }
        if (i == std::string::npos) break;
    }
    return deepest;
}
