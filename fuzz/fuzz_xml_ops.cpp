// A fuzzed document, then a fuzzed run of the XML addon's operations on it:
// pushTag, popTag, getNumTags, addTag, setValue and getValue with fuzzed tag
// paths and indexes. Checked against what each operation promises: the
// cursor depth, what a push finds, what an add returns and counts, that a
// number set is the number got back, that the printed document reads back
// with the same elements and texts, that a twin document which prints only
// at the end prints the same, and that the in-memory printing is the file
// printer's.

#include "fuzz_env.h"

#include "ofxXmlPrint.h"
#include "ofxXmlSettings.h"
#include "support/xml_reference.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kNames[] = {"Animation", "Meta", "Date", "Time", "Points", "Point", "x", "y", "Shape", "a"};

// One element name: a known one, or fuzzed bytes made into a valid name.
std::string name(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return kNames[in.ConsumeIntegralInRange<size_t>(0, 9)];
    std::string s = in.ConsumeRandomLengthString(12);
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') c = '_';
    }
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.') s = "n" + s;
    return s;
}

// One to three names joined by ":", now and then with empty names between.
std::string path(FuzzedDataProvider& in, std::string* first) {
    size_t names = 1 + in.ConsumeIntegralInRange<size_t>(0, 2);
    *first = name(in);
    std::string p = *first;
    for (size_t i = 1; i < names; ++i) p += (in.ConsumeIntegralInRange(0, 7) == 0 ? "::" : ":") + name(in);
    if (in.ConsumeIntegralInRange(0, 15) == 0) p = ":" + p;
    return p;
}

int index(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0: return in.ConsumeIntegral<int>();
        case 1: return -1;
        default: return in.ConsumeIntegralInRange(0, 6);
    }
}

// Text without white space, which the parser would condense.
std::string text(FuzzedDataProvider& in) {
    std::string s = in.ConsumeRandomLengthString(24);
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) c = '_';
    }
    return s;
}

std::string fixed(double v) {
    int n = std::snprintf(nullptr, 0, "%f", v);
    std::string t(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&t[0], t.size(), "%f", v);
    t.resize(static_cast<size_t>(n));
    return t;
}

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// White space runs condensed and the ends trimmed, as the parser reads text.
std::string condensed(const char* s) {
    std::string out;
    bool space = false;
    for (; *s; ++s) {
        if (std::isspace(static_cast<unsigned char>(*s))) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += *s;
    }
    return out;
}

// TinyXML decodes entities next to bytes that are not UTF-8 as plain text
// and then escapes them again, so such texts drift by design; the editor
// writes none. Every other text must come back as it was.
bool sameText(const char* a, const char* b) {
    for (const char* s = a; *s; ++s) {
        if (static_cast<unsigned char>(*s) >= 0x80) return true;
    }
    return condensed(a) == condensed(b);
}

// The same elements with the same names, in the same order, holding the
// same texts; declarations, comments and other markup are not compared.
bool sameElements(const TiXmlNode* a, const TiXmlNode* b) {
    auto next = [](const TiXmlNode* n) {
        while (n && !n->ToElement() && !n->ToText()) n = n->NextSibling();
        return n;
    };
    const TiXmlNode* x = next(a->FirstChild());
    const TiXmlNode* y = next(b->FirstChild());
    for (; x && y; x = next(x->NextSibling()), y = next(y->NextSibling())) {
        if (!x->ToElement() != !y->ToElement()) return false;
        if (x->ToText() ? !sameText(x->Value(), y->Value()) : std::string(x->Value()) != y->Value()) return false;
        if (x->ToElement() && !sameElements(x, y)) return false;
    }
    return !x && !y;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzenv::enterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzzenv::clearData();
    std::string document = in.ConsumeRandomLengthString(size);
    fuzzenv::writeFile("data/doc.xml", document.data(), document.size());

    // The twin runs the same operations but prints only at the end: what
    // xml prints after every step (keeping its printed form up) must match.
    ofxXmlSettings xml, twin;
    xml.loadFile("doc.xml");
    twin.loadFile("doc.xml");
    FUZZ_CHECK(xml.getPushLevel() == 0);
    int depth = 0;

    for (int ops = 0; ops < 200 && in.remaining_bytes() > 0; ++ops) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
            case 0: {
                std::string tag = name(in);
                int which = index(in);
                bool there = std::max(which, 0) < xml.getNumTags(tag);
                bool moved = xml.pushTag(tag, which);
                FUZZ_CHECK(moved == there);
                FUZZ_CHECK(twin.pushTag(tag, which) == moved);
                depth += moved;
                break;
            }
            case 1:
                depth = std::max(depth - 1, 0);
                FUZZ_CHECK(xml.popTag() == depth);
                twin.popTag();
                break;
            case 2: {
                std::string tag = name(in);
                int before = xml.getNumTags(tag);
                FUZZ_CHECK(xml.addTag(tag) == before);
                FUZZ_CHECK(xml.getNumTags(tag) == before + 1);
                FUZZ_CHECK(twin.addTag(tag) == before);
                break;
            }
            case 3: {  // a number set is the number read back
                std::string first;
                std::string p = path(in, &first);
                int which = index(in);
                double v = in.ConsumeFloatingPoint<double>();
                int before = xml.getNumTags(first);
                xml.setValue(p, v, which);
                twin.setValue(p, v, which);
                int after = xml.getNumTags(first);
                FUZZ_CHECK(after == before || after == before + 1);
                // Replaced in place, or appended as the last of its name.
                int at = after == before ? which : after - 1;
                double expected = std::strtod(fixed(v).c_str(), nullptr);
                FUZZ_CHECK(sameNumber(xml.getValue(p, -12345.0, at), expected));
                FUZZ_CHECK(sameNumber(twin.getValue(p, -12345.0, at), expected));
                break;
            }
            case 4: {
                std::string first;
                std::string p = path(in, &first);
                std::string t = text(in);
                int which = index(in);
                xml.setValue(p, t, which);
                twin.setValue(p, t, which);
                break;
            }
            case 5: {
                std::string first;
                std::string p = path(in, &first);
                int which = index(in);
                FUZZ_CHECK(sameNumber(xml.getValue(p, 0.0, which), twin.getValue(p, 0.0, which)));
                break;
            }
            default: {
                std::string tag = name(in);
                int n = xml.getNumTags(tag);
                FUZZ_CHECK(n >= 0 && n == twin.getNumTags(tag));
                break;
            }
        }
        FUZZ_CHECK(xml.getPushLevel() == depth);
        (void)xml.toString();
    }
    while (depth > 0) FUZZ_CHECK(xml.popTag() == --depth);
    FUZZ_CHECK(xml.toString() == twin.toString());

    // What the printed document holds survives being read and printed again.
    std::string printed = xml.toString();
    fuzzenv::writeFile("data/again.xml", printed.data(), printed.size());
    ofxXmlSettings again;
    bool read = again.loadFile("again.xml");
    FUZZ_CHECK(read || printed.find('<') == std::string::npos);
    if (read) {
        TiXmlDocument first, second;
        first.Parse(printed.c_str());
        second.Parse(again.toString().c_str());
        FUZZ_CHECK(sameElements(&first, &second));
        // The in-memory printing is the file printer's, on whatever tree this is.
        FUZZ_CHECK(ofxXmlPrint(first) == filePrinted(first));
    }
    return 0;
}
