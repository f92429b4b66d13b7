#include "ofxXmlNesting.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

// How TinyXML 2.6 reads a text, as far as nesting goes (the program runs in
// the "C" locale, which fixes TinyXML's character classes):
// - the document and each element's content are runs of nodes with white
//   space between them; in UTF-8 the byte-order mark, U+FFFE and U+FFFF count
//   as white space;
// - at "<": "<?xml" in any case is a declaration, "<!--" a comment to "-->",
//   "<![CDATA[" a section to "]]>"; any other "<!", and "<" not followed by a
//   letter, "_" or a byte from 127 up, is markup to the next ">"; the rest
//   are elements: a name, attributes (a quoted value runs to the same quote,
//   an unquoted one to white space, "/" or ">"; no name twice), then "/>",
//   or ">", content and an end tag: in content "</" starts it, the element's
//   name, white space and ">"; text runs to the next "<";
// - a declaration is read as attributes named version, encoding and
//   standalone (any case, any longer name), skipping other words, up to ">";
//   the first one at the top sets the encoding when the text has no
//   byte-order mark: UTF-8 when it names none or starts "UTF-8" or "UTF8";
// - an error ends the parse where it is.
// Quoted values and text are read a character at a time: in UTF-8 a lead
// byte takes the bytes after it, whatever they are, and "&#" starts a
// character reference that runs to the next ";". Where every lead byte is
// followed by bytes from 0x80 up and every "&#" starts a plain reference
// (digits, or "x" and hex digits, then ";"), that is reading byte by byte,
// and the text is followed exactly. Past the first byte where it is not, it
// is not followed: the depth at the last node start before, plus every "<"
// from there that could open an element, bounds what the parser can reach.

namespace {

const size_t npos = std::string::npos;

bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 127; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool startsName(unsigned char c) { return isLetter(c) || c == '_'; }
bool inName(unsigned char c) { return startsName(c) || isDigit(c) || c == '-' || c == '.' || c == ':'; }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The first "&#" that does not start a plain character reference, or the
// text's size.
size_t firstOddReference(const std::string& t) {
    for (size_t i = t.find("&#"); i != npos; i = t.find("&#", i + 1)) {
        size_t k = i + 2;
        if (k >= t.size() || t[k] == '\0') continue;  // a lone "&" to the parser
        const bool hex = t[k] == 'x';
        if (hex) ++k;
        while (k < t.size() && (hex ? isHexDigit(t[k]) : isDigit(t[k]))) ++k;
        if (k >= t.size() || t[k] != ';') return i;
    }
    return t.size();
}

// From from on, the first lead byte that TinyXML's UTF-8 reading takes
// together with a byte below 0x80 (or with the end), or the text's size.
size_t firstOddLeadByte(const std::string& t, size_t from) {
    for (size_t i = from; i < t.size(); ++i) {
        const int length = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(t[i])];
        for (int k = 1; k < length; ++k)
            if (i + k >= t.size() || static_cast<unsigned char>(t[i + k]) < 0x80) return i;
    }
    return t.size();
}

class Reading {
public:
    Reading(const std::string& text, int limit) : t_(text), limit_(limit) {
        end_ = std::min(t_.find('\0'), t_.size());
        followed_ = std::min(end_, firstOddReference(t_));
    }

    int depth();

private:
    // The byte at i of the part followed; 0 at its end.
    unsigned char at(size_t i) {
        if (i < followed_) return static_cast<unsigned char>(t_[i]);
        if (followed_ < end_) lookedPast_ = true;
        return 0;
    }
    bool startsWith(size_t p, const char* s, bool anyCase = false) {
        for (; *s; ++p, ++s) {
            unsigned char c = at(p);
            if ((anyCase ? lower(c) : c) != static_cast<unsigned char>(*s)) return false;
        }
        return true;
    }
    // Where s first stands at or after from, within the part followed.
    size_t find(size_t from, const char* s) {
        size_t at = t_.find(s, from);
        if (at == npos || at + std::strlen(s) > followed_) {
            if (followed_ < end_) lookedPast_ = true;
            return npos;
        }
        return at;
    }
    size_t past(size_t from, const char* s) {
        size_t at = find(from, s);
        return at == npos ? npos : at + std::strlen(s);
    }
    size_t skipSpace(size_t p);
    size_t attribute(size_t p, bool ofElement, size_t& valueFrom, size_t& valueTo);
    size_t startTag(size_t p, bool& empty);
    size_t endTag(size_t p);
    size_t declaration(size_t p, bool& hasEncoding, size_t& encodingFrom, size_t& encodingTo);
    bool push();
    void noteNodeStart(size_t p) {
        if (lookedPast_) return;
        mark_ = p;
        markDepth_ = depth_;
    }
    int end();

    const std::string& t_;
    const int limit_;
    size_t end_;             // the first zero byte, where the parser stops, or the text's end
    size_t followed_;        // the bytes before it are read as the parser reads them
    bool lookedPast_ = false;
    bool utf8_ = false;
    int depth_ = 0;
    int deepest_ = 0;
    size_t mark_ = 0;        // the last node start before anything past followed_ was asked for
    int markDepth_ = 0;
    std::vector<std::string_view> open_;  // the names of the elements open
    std::unordered_set<std::string_view> attributes_;  // of the start tag being read
};

size_t Reading::skipSpace(size_t p) {
    for (;;) {
        while (p < followed_ && isSpace(static_cast<unsigned char>(t_[p]))) ++p;  // the common case, quickly
        const unsigned char c = at(p);
        if (utf8_ && c == 0xEF) {
            const unsigned char c1 = at(p + 1);
            const unsigned char c2 = c1 == 0xBB || c1 == 0xBF ? at(p + 2) : 0;
            if ((c1 == 0xBB && c2 == 0xBF) || (c1 == 0xBF && (c2 == 0xBE || c2 == 0xBF))) {
                p += 3;
                continue;
            }
        }
        if (!isSpace(c)) return p;
        ++p;
    }
}

// One attribute from its name, its value at [valueFrom, valueTo); past it, or
// npos where the parser stops. An element's names are noted, since the
// parser stops at one given twice; a declaration's are not.
size_t Reading::attribute(size_t p, bool ofElement, size_t& valueFrom, size_t& valueTo) {
    if (!startsName(at(p))) return npos;
    const size_t name = p;
    while (inName(at(p))) ++p;
    if (ofElement && !attributes_.insert(std::string_view(t_).substr(name, p - name)).second) return npos;
    p = skipSpace(p);
    if (at(p) != '=') return npos;
    p = skipSpace(p + 1);
    const unsigned char c = at(p);
    if (c == 0) return npos;
    if (c == '"' || c == '\'') {
        const char quote[] = {static_cast<char>(c), '\0'};
        size_t close = find(p + 1, quote);
        if (close == npos) return npos;
        valueFrom = p + 1;
        valueTo = close;
        return close + 1;
    }
    const size_t from = p;
    for (unsigned char v; (v = at(p)) != 0 && !isSpace(v) && v != '/' && v != '>'; ++p)
        if (v == '"' || v == '\'') return npos;
    valueFrom = from;
    valueTo = p;
    return p;
}

// An element's start tag from its "<"; past it, or npos where the parser stops.
size_t Reading::startTag(size_t p, bool& empty) {
    p = skipSpace(p + 1);
    if (!startsName(at(p))) return npos;
    const size_t name = p;
    while (inName(at(p))) ++p;
    open_.push_back(std::string_view(t_).substr(name, p - name));
    attributes_.clear();
    for (;;) {
        p = skipSpace(p);
        const unsigned char c = at(p);
        if (c == 0) return npos;
        if (c == '/') {
            if (at(p + 1) != '>') return npos;
            empty = true;
            open_.pop_back();
            return p + 2;
        }
        if (c == '>') return p + 1;
        size_t from, to;
        p = attribute(p, true, from, to);
        if (p == npos) return npos;
    }
}

// An end tag from its "<"; past it, or npos where the parser stops.
size_t Reading::endTag(size_t p) {
    const std::string_view name = open_.back();
    open_.pop_back();
    p += 2;
    for (char c : name)
        if (at(p++) != static_cast<unsigned char>(c)) return npos;
    p = skipSpace(p);
    return at(p) == '>' ? p + 1 : npos;
}

// A declaration from its "<"; past it, or npos where the parser stops. The
// last encoding attribute's value is [encodingFrom, encodingTo).
size_t Reading::declaration(size_t p, bool& hasEncoding, size_t& encodingFrom, size_t& encodingTo) {
    p += 5;
    for (unsigned char c; (c = at(p)) != 0;) {
        if (c == '>') return p + 1;
        p = skipSpace(p);
        size_t from, to;
        if (startsWith(p, "version", true) || startsWith(p, "standalone", true)) {
            p = attribute(p, false, from, to);
        } else if (startsWith(p, "encoding", true)) {
            p = attribute(p, false, encodingFrom, encodingTo);
            hasEncoding = true;
        } else {
            while ((c = at(p)) != 0 && c != '>' && !isSpace(c)) ++p;
        }
        if (p == npos) return npos;
    }
    return npos;
}

// One level deeper; false once past the limit.
bool Reading::push() {
    if (++depth_ > deepest_) deepest_ = depth_;
    return deepest_ <= limit_;
}

// Where the parser goes no further (or where it can no longer be followed).
int Reading::end() {
    if (!lookedPast_) return deepest_;
    int bound = markDepth_;
    for (size_t i = t_.find('<', mark_); i != npos && bound <= limit_; i = t_.find('<', i + 1))
        if (i + 1 < t_.size() && startsName(static_cast<unsigned char>(t_[i + 1]))) ++bound;
    return std::min(std::max(deepest_, bound), limit_ + 1);
}

int Reading::depth() {
    bool encodingSet = false;
    if (t_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        utf8_ = encodingSet = true;
        followed_ = std::min(followed_, firstOddLeadByte(t_, 0));
    }
    size_t p = skipSpace(0);
    for (;;) {
        if (at(p) == 0) return end();
        if (at(p) != '<') {
            if (depth_ == 0) return end();  // text at the top ends the parse
            noteNodeStart(p);
            p = find(p, "<");
            if (p == npos) return end();
        }
        noteNodeStart(p);
        if (depth_ > 0 && at(p + 1) == '/') {
            p = endTag(p);
            --depth_;
        } else if (startsWith(p, "<?xml", true)) {
            bool hasEncoding = false;
            size_t from = 0, to = 0;
            p = declaration(p, hasEncoding, from, to);
            if (p != npos && depth_ == 0 && !encodingSet) {
                encodingSet = true;
                const std::string name = hasEncoding ? t_.substr(from, to - from) : "";
                if (name.find('&') != npos) {
                    // A reference in the name: not worth following.
                    lookedPast_ = true;
                    return end();
                }
                std::string start = name.substr(0, 5);
                for (char& c : start) c = static_cast<char>(lower(static_cast<unsigned char>(c)));
                utf8_ = name.empty() || start == "utf-8" || start.compare(0, 4, "utf8") == 0;
                if (utf8_) followed_ = std::min(followed_, firstOddLeadByte(t_, p));
            }
        } else if (startsWith(p, "<!--")) {
            p = past(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = past(p + 9, "]]>");
        } else if (startsName(at(p + 1))) {
            if (!push()) return limit_ + 1;
            bool empty = false;
            p = startTag(p, empty);
            if (empty) --depth_;
        } else {
            p = past(p + 1, ">");
        }
        if (p == npos) return end();
        p = skipSpace(p);
    }
}

}  // namespace

int xmlNestingDepth(const std::string& text, int limit) { return Reading(text, limit).depth(); }
