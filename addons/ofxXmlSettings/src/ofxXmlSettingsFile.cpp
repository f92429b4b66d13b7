// Reading and writing the document's file.

#include "ofxXmlSettings.h"

#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofxXmlFileRead.h"
#include "ofxXmlNesting.h"
#include "ofxXmlPrint.h"
#include "ofxXmlWriteBack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>
#include <utility>

namespace {

const char SIGNATURE[] = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

// Zero bytes put after the text for the parser (see parse).
constexpr size_t kTerminator = 4;

bool onlyWhiteSpace(const std::string& s, size_t from) {
    return s.find_first_not_of(" \t\r\n", from) == std::string::npos;
}

int lineOf(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// From this size on, the file's bytes are taken in (ofFileBytesOf) on a
// thread of their own while the text is checked and parsed.
constexpr size_t kHashAlongside = 1u << 20;

}  // namespace

bool ofxXmlSettings::loadFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    resetCursor();

    ofxXmlFileRead file = ofxXmlReadFile(path, kTerminator);
    for (const std::string& line : file.backups) std::printf("%s\n", line.c_str());
    switch (file.outcome) {
        case ofxXmlFileRead::missing:
            unreadable_.forget(path);
            file_ = ofxXmlFileRecord();
            return false;  // nothing there: the document stays as it was
        case ofxXmlFileRead::notRegular:
            // Left to the writer, which replaces nothing but a regular file.
            unreadable_.forget(path);
            return refuse(file.why);
        case ofxXmlFileRead::unreachable:
            unreadable_.remember(path);
            return refuse(file.why);
        case ofxXmlFileRead::unreadable: return refuseUnreadable(path, file.why);
        case ofxXmlFileRead::read: break;
    }
    // The bytes as read, before any line end is changed. Without a CR the
    // check and the parse leave them as they are (the terminator goes after
    // them, into room the text already has), so they can be taken in meanwhile.
    std::string& text = file.bytes;
    ofFileBytes bytes;
    std::future<ofFileBytes> hashing;
    if (text.size() >= kHashAlongside && text.find('\r') == std::string::npos) {
        try {
            const char* data = text.data();  // taken now: parsing appends to the text
            const size_t size = text.size();
            hashing = std::async(std::launch::async, [data, size] { return ofFileBytesOf(data, size); });
        } catch (const std::system_error&) {
        }
    }
    if (!hashing.valid()) bytes = ofFileBytesOf(text.data(), text.size());
    const std::string reason = parse(text);
    if (hashing.valid()) bytes = hashing.get();
    if (!reason.empty()) return refuseUnreadable(path, reason);
    unreadable_.forget(path);
    file_.path = path;
    file_.bytes = bytes;
    file_.printedEnd = printed().size();
    return true;
}

// Reads the file's text into the document anew: "", or why it cannot be read.
// Where the text is the document's print it becomes the print; else it stays
// (its buffer neither moved nor freed: it may still be being read).
std::string ofxXmlSettings::parse(std::string& text) {
    clearDocument();
    hadSignature_ = text.compare(0, 3, SIGNATURE) == 0;
    ofxXmlNormaliseLineEnds(text);

    if (xmlNestingDepth(text, MAX_NESTING) > MAX_NESTING)
        return "elements nested deeper than " + std::to_string(MAX_NESTING) + " levels";
    if (std::memchr(text.data(), '\0', text.size()))
        return "a zero byte at line " + std::to_string(lineOf(text, text.find('\0')));
    // An empty file holds nothing to lose: an empty document.
    if (onlyWhiteSpace(text, hadSignature_ ? 3 : 0)) return "";

    // TinyXML steps over a multi-byte character by its lead byte alone, so a
    // file ending in a lone lead byte would walk past the terminator: a few
    // zero bytes beyond the text stop it there.
    const size_t length = text.size();
    text.append(kTerminator, '\0');
    const char* end = doc_.Parse(text.c_str());
    text.resize(length);
    if (doc_.Error())
        return std::string(doc_.ErrorDesc()) + " at line " + std::to_string(doc_.ErrorRow()) + ", column " +
               std::to_string(doc_.ErrorCol());
    // A declaration it cannot read makes the parser give up without an error
    // and without saying where: whatever follows (records too) would be
    // dropped from the document, and a save would write over it unseen.
    if (!end && doc_.LastChild() && doc_.LastChild()->ToDeclaration()) {
        const size_t from = text.rfind("<?");
        const size_t close = from == std::string::npos ? from : text.find('>', from);
        if (close != std::string::npos && !onlyWhiteSpace(text, close + 1))
            return "TinyXML stops reading it at the declaration on line " + std::to_string(lineOf(text, from));
    }
    // The parser stops quietly at text it cannot place at the top level.
    if (end && !onlyWhiteSpace(text, static_cast<size_t>(end - text.c_str())))
        return "unexpected text at line " + std::to_string(lineOf(text, static_cast<size_t>(end - text.c_str())));
    // Where the text is the document's print byte for byte, it is kept as the
    // print (the first save needs it), and it reads back as it was read.
    if (ofxXmlPrintsAsRead(doc_, hadSignature_ ? SIGNATURE : "", text)) {
        printed_ = std::move(text);
        printedLast_ = doc_.LastChild();
        return "";
    }
    // Else it is printed and read a second time.
    if (!ofxXmlWritesBackAsRead(doc_, printed())) return "TinyXML would not write it back as it reads it";
    return "";
}

// A file at path that is there but cannot be read: the document is left
// empty, the file is left as it is, and the next save keeps it aside first.
bool ofxXmlSettings::refuseUnreadable(const std::string& path, const std::string& reason) {
    unreadable_.remember(path);
    return refuse(path + " cannot be read (" + reason + "): left as it is, and kept under a new name at the next save");
}

// A file not read: the document is left empty, and start-up says why.
bool ofxXmlSettings::refuse(const std::string& line) {
    clearDocument();
    file_ = ofxXmlFileRecord();
    std::printf("%s\n", line.c_str());
    return false;
}

void ofxXmlSettings::clearDocument() {
    forgetLookups();
    forgetPrinted();
    doc_.Clear();
    hadSignature_ = false;
}

// As TinyXML's file printer prints it for SaveFile (four spaces a level, a
// line end after each top-level node), made in memory, the signature first
// when the file read had one. Only the nodes appended since the last call
// are printed now.
const std::string& ofxXmlSettings::printed() const {
    if (!printedLast_) printed_ = hadSignature_ ? SIGNATURE : "";
    for (const TiXmlNode* n = printedLast_ ? printedLast_->NextSibling() : doc_.FirstChild(); n; n = n->NextSibling()) {
        ofxXmlPrintTopLevel(*n, printed_);
        printedLast_ = n;
    }
    return printed_;
}

std::string ofxXmlSettings::toString() const { return printed(); }

bool ofxXmlSettings::saveFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    if (unreadable_.pending(path) && !unreadable_.setAside(path)) return false;

    const std::string& content = printed();
    ofFileAppend append;
    ofFileBytes after;
    std::string error;
    const bool saved =
        ofReplaceFileContent(path, content, &error, ofxXmlAppendFor(file_, path, content.size(), append), &after);
    ofxXmlNoteSaved(file_, path, saved, after, content.size());
    if (!saved) {
        std::printf("Could not save %s (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
