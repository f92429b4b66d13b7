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

bool ofxXmlPrintsAsRead(const TiXmlDocument& doc, const std::string& prefix, const std::string& text) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    size_t at = prefix.size();
    std::string node;
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
        node.clear();
        ofxXmlPrintTopLevel(*n, node);
        if (text.compare(at, node.size(), node) != 0) return false;
        at += node.size();
    }
    return at == text.size();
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
