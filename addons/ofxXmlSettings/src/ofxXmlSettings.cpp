#include "ofxXmlSettings.h"

#include <cstdio>
#include <cstdlib>

namespace {

int countChildren(const TiXmlNode* parent, const std::string& name) {
    int n = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name.c_str()); e; e = e->NextSiblingElement(name.c_str())) {
        ++n;
    }
    return n;
}

}  // namespace

ofxXmlSettings::ofxXmlSettings() : current_(&doc_) {}

// Reading or writing a key frame walks "Point" 0, 1, 2 ... of one parent;
// starting from the last match keeps that linear instead of quadratic.
TiXmlElement* ofxXmlSettings::childAt(const TiXmlNode* parent, const std::string& name, int which) const {
    Lookup& last = lastLookup_;
    const TiXmlElement* e = nullptr;
    int seen = 0;
    if (last.element && last.parent == parent && last.index <= which && last.name == name) {
        e = last.element;
        seen = last.index;
    } else {
        e = parent->FirstChildElement(name.c_str());
    }
    for (; e && seen < which; ++seen) e = e->NextSiblingElement(name.c_str());
    if (!e) return nullptr;
    last.parent = parent;
    last.name = name;
    last.index = which;
    last.element = e;
    return const_cast<TiXmlElement*>(e);
}

void ofxXmlSettings::forgetLookups() {
    lastLookup_ = Lookup();
    namesakes_ = Namesakes();
}

// The index a new child named name gets when appended to parent.
int ofxXmlSettings::appendedIndex(const TiXmlNode* parent, const std::string& name) const {
    if (namesakes_.parent == parent && namesakes_.name == name) return namesakes_.count;
    return countChildren(parent, name);
}

// Every element added to a node that was already in the tree is noted here,
// so the kept count stays true. index: the new child's index among its
// namesakes when the caller knows it (then the count follows this parent and
// name from now on), else -1.
void ofxXmlSettings::noteAppended(const TiXmlNode* parent, const std::string& name, int index) {
    if (namesakes_.parent == parent && namesakes_.name == name) {
        ++namesakes_.count;
    } else if (index >= 0) {
        namesakes_.parent = parent;
        namesakes_.name = name;
        namesakes_.count = index + 1;
    }
}

void ofxXmlSettings::changing(const TiXmlNode* node) {
    // Appending at the top level leaves what was printed as it was.
    if (!printedLast_ || node == &doc_) return;
    const TiXmlNode* top = node;
    while (top->Parent() != &doc_) top = top->Parent();
    for (const TiXmlNode* n = top; n; n = n->NextSibling())
        if (n == printedLast_) return forgetPrinted();  // top has been printed
}

void ofxXmlSettings::forgetPrinted() {
    printed_.clear();
    printedLast_ = nullptr;
    // A node the file holds may be the one changing.
    file_.printedEnd = ofxXmlFileRecord::unknown;
}

void ofxXmlSettings::resetCursor() {
    current_ = &doc_;
    level_ = 0;
}

std::vector<std::string> ofxXmlSettings::splitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        if (colon == std::string::npos) colon = path.size();
        if (colon > start) names.push_back(path.substr(start, colon - start));
        start = colon + 1;
    }
    return names;
}

int ofxXmlSettings::getNumTags(const std::string& tag) const { return countChildren(current_, tag); }

bool ofxXmlSettings::pushTag(const std::string& tag, int which) {
    TiXmlElement* e = childAt(current_, tag, which < 0 ? 0 : which);
    if (!e) {
        std::printf("pushTag - tag not found\n");
        return false;
    }
    current_ = e;
    ++level_;
    return true;
}

int ofxXmlSettings::popTag() {
    if (level_ >= 1 && current_->Parent()) {
        current_ = current_->Parent();
        --level_;
    } else {
        resetCursor();
    }
    return level_;
}

int ofxXmlSettings::addTag(const std::string& tag) { return putValue(tag, "", -1); }

void ofxXmlSettings::setValue(const std::string& path, const std::string& value, int which) {
    putValue(path, value, which);
}

void ofxXmlSettings::setValue(const std::string& path, double value, int which) {
    // "%f" of a large value runs to hundreds of digits; then the text is sized to fit.
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%f", value);
    std::string text;
    if (n < static_cast<int>(sizeof buf)) {
        text.assign(buf, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n) + 1);
        std::snprintf(&text[0], text.size(), "%f", value);
        text.resize(static_cast<size_t>(n));
    }
    putValue(path, text, which);
}

// Returns the index of the path's first element among its namesakes.
int ofxXmlSettings::putValue(const std::string& path, const std::string& value, int which) {
    std::vector<std::string> names = splitPath(path);
    if (names.empty()) return -1;

    TiXmlNode* found = current_;  // the last element the walk found
    size_t k = 0;
    if (which >= 0) {
        for (; k < names.size(); ++k) {
            TiXmlElement* next = k == 0 ? childAt(found, names[0], which) : found->FirstChildElement(names[k].c_str());
            if (!next) break;
            found = next;
        }
    }
    // Found at the first name: its index is which; else it is appended last.
    int index = k > 0 ? which : appendedIndex(current_, names[0]);

    changing(found);
    if (k == names.size()) {
        forgetLookups();  // the content goes, and any remembered element in it
        found->Clear();
    } else {
        // The missing rest of the path as a chain, the text in its last link;
        // only its first link joins a node that was there before.
        TiXmlNode* first = found->LinkEndChild(new TiXmlElement(names[k]));
        noteAppended(found, names[k], k == 0 ? index : -1);
        for (found = first, ++k; k < names.size(); ++k) found = found->LinkEndChild(new TiXmlElement(names[k]));
    }
    if (!value.empty()) found->LinkEndChild(new TiXmlText(value));
    return index;
}

const TiXmlElement* ofxXmlSettings::findPath(const std::string& path, int which) const {
    std::vector<std::string> names = splitPath(path);
    if (names.empty()) return nullptr;
    const TiXmlElement* e = childAt(current_, names[0], which < 0 ? 0 : which);
    for (size_t k = 1; e && k < names.size(); ++k) e = e->FirstChildElement(names[k].c_str());
    return e;
}

double ofxXmlSettings::getValue(const std::string& path, double defaultValue, int which) const {
    const TiXmlElement* e = findPath(path, which);
    if (!e) return defaultValue;
    const TiXmlNode* first = e->FirstChild();
    if (!first || !first->ToText()) return defaultValue;
    return std::strtod(first->Value(), nullptr);
}
