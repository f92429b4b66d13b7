#include "ofxXmlWriteBack.h"

#include "ofxXmlPrint.h"

#include <cstring>

void ofxXmlNormaliseLineEnds(std::string& text) {
    size_t q = text.find('\r');
    if (q == std::string::npos) return;
    for (size_t p = q; p < text.size(); ++p) {
        if (text[p] == '\r') {
            text[q++] = '\n';
            if (p + 1 < text.size() && text[p + 1] == '\n') ++p;
        } else {
            text[q++] = text[p];
        }
    }
    text.resize(q);
}

namespace {

// Comparing the text with a node's print without making the print, for the
// nodes records are made of: elements without attributes holding elements
// only, or one text that prints as it is (nothing the printer escapes), or
// nothing. For these TinyXML's printer writes, at d levels of nesting, 4d
// spaces, "<name", then " />", or ">text</name>", or ">", a line end, the
// children one level deeper, 4d spaces and "</name>"; then a line end.
// Anything else is "unsure", and the printer itself is asked.
enum class Match { same, differs, unsure };

struct Reader {
    const char* text;
    size_t size;
    size_t at;
    bool take(const char* s, size_t n) {
        if (n > size - at || std::memcmp(text + at, s, n) != 0) return false;
        at += n;
        return true;
    }
    bool take(const TIXML_STRING& s) { return take(s.c_str(), s.length()); }
    bool indent(int depth) {
        const size_t n = 4 * static_cast<size_t>(depth);
        if (n > size - at) return false;
        for (size_t i = 0; i < n; ++i)
            if (text[at + i] != ' ') return false;
        at += n;
        return true;
    }
    // A text the printer prints as it is (unsure at a character it escapes).
    Match takeText(const char* s) {
        for (; *s; ++s, ++at) {
            const unsigned char c = static_cast<unsigned char>(*s);
            if (c < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return Match::unsure;
            if (at >= size || text[at] != *s) return Match::differs;
        }
        return Match::same;
    }
};

Match matchElement(const TiXmlElement& e, int depth, Reader& in) {
    if (e.FirstAttribute()) return Match::unsure;
    const TIXML_STRING& name = e.ValueTStr();
    if (!in.indent(depth) || !in.take("<", 1) || !in.take(name)) return Match::differs;
    const TiXmlNode* first = e.FirstChild();
    if (!first) return in.take(" />\n", 4) ? Match::same : Match::differs;
    if (const TiXmlText* text = first->ToText()) {
        if (first != e.LastChild() || text->CDATA()) return Match::unsure;
        if (!in.take(">", 1)) return Match::differs;
        const Match m = in.takeText(text->Value());
        if (m != Match::same) return m;
        return in.take("</", 2) && in.take(name) && in.take(">\n", 2) ? Match::same : Match::differs;
    }
    if (!in.take(">\n", 2)) return Match::differs;
    for (const TiXmlNode* c = first; c; c = c->NextSibling()) {
        const TiXmlElement* child = c->ToElement();
        if (!child) return Match::unsure;
        const Match m = matchElement(*child, depth + 1, in);
        if (m != Match::same) return m;
    }
    return in.indent(depth) && in.take("</", 2) && in.take(name) && in.take(">\n", 2) ? Match::same : Match::differs;
}

}  // namespace

bool ofxXmlPrintsAsRead(const TiXmlDocument& doc, const std::string& prefix, const std::string& text) {
    Reader in{text.data(), text.size(), 0};
    if (!in.take(prefix.data(), prefix.size())) return false;
    std::string node;
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
        const size_t start = in.at;
        if (n->ToElement() && matchElement(*n->ToElement(), 0, in) == Match::same) continue;
        // Whatever the quick look could not settle, the printer settles.
        in.at = start;
        node.clear();
        ofxXmlPrintTopLevel(*n, node);
        if (!in.take(node.data(), node.size())) return false;
    }
    return in.at == text.size();
}

namespace {

// The same kinds, names, attributes and texts in the same places.
bool sameNodes(const TiXmlNode* a, const TiXmlNode* b) {
    for (; a && b; a = a->NextSibling(), b = b->NextSibling()) {
        if (a->Type() != b->Type() || std::strcmp(a->Value(), b->Value()) != 0) return false;
        if (const TiXmlElement* ea = a->ToElement()) {
            const TiXmlAttribute* x = ea->FirstAttribute();
            const TiXmlAttribute* y = b->ToElement()->FirstAttribute();
            for (; x && y; x = x->Next(), y = y->Next())
                if (std::strcmp(x->Name(), y->Name()) != 0 || std::strcmp(x->Value(), y->Value()) != 0) return false;
            if (x || y) return false;
        }
        if (const TiXmlDeclaration* da = a->ToDeclaration()) {
            const TiXmlDeclaration* db = b->ToDeclaration();
            if (std::strcmp(da->Version(), db->Version()) != 0 || std::strcmp(da->Encoding(), db->Encoding()) != 0 ||
                std::strcmp(da->Standalone(), db->Standalone()) != 0)
                return false;
        }
        if (!sameNodes(a->FirstChild(), b->FirstChild())) return false;
    }
    return !a && !b;
}

}  // namespace

bool ofxXmlWritesBackAsRead(const TiXmlDocument& doc, const std::string& printed) {
    std::string text;
    text.reserve(printed.size() + 4);
    text = printed;
    text.append(4, '\0');  // as the loader parses: see ofxXmlSettings::parse
    TiXmlDocument again;
    again.Parse(text.c_str());
    return !again.Error() && sameNodes(doc.FirstChild(), again.FirstChild());
}
