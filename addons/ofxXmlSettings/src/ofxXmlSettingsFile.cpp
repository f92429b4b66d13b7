// Reading and writing the document's file.

#include "ofxXmlSettings.h"

#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofxXmlNesting.h"
#include "ofxXmlPrint.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace {

const char SIGNATURE[] = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

// The whole file, or false with errno's reason.
bool readWholeFile(const std::string& path, std::string& out, int& err) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = errno;
        return false;
    }
    out.clear();
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    err = ok ? 0 : errno;
    std::fclose(f);
    return ok;
}

bool onlyWhiteSpace(const std::string& s, size_t from) {
    return s.find_first_not_of(" \t\r\n", from) == std::string::npos;
}

int lineOf(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// TinyXML's own file loader turns CR LF and lone CR into LF before parsing.
std::string normaliseLineEnds(std::string in) {
    if (in.find('\r') == std::string::npos) return in;
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r') {
            out += '\n';
            if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

// Whether the document, printed and read again, has the same nodes: the same
// kinds, names, attributes and texts in the same places.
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

// Whether printed, the document as a save prints it (the signature first
// when the file had one, since it makes TinyXML read the rest as UTF-8),
// reads back as the same document.
bool writesBackAsRead(const TiXmlDocument& doc, const std::string& printed) {
    std::string text = printed;
    text.append(4, '\0');
    TiXmlDocument again;
    again.Parse(text.c_str());
    return !again.Error() && sameNodes(doc.FirstChild(), again.FirstChild());
}

// Keeps file under the name aside unless that name is taken: 0, EEXIST, or
// errno's reason. A move, not a second name: a file with two names is
// written in place, and the save that follows would write over it.
int keepUnder(const std::string& file, const std::string& aside) {
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse to replace: look first.
    struct stat st;
    if (lstat(aside.c_str(), &st) == 0) return EEXIST;
    return std::rename(file.c_str(), aside.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool ofxXmlSettings::loadFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    resetCursor();

    std::string text;
    int err = 0;
    if (!readWholeFile(path, text, err)) {
        if (err != ENOENT) return refuseUnreadable(path, std::strerror(err));
        if (unreadablePath_ == path) unreadablePath_.clear();
        return false;  // nothing there: the document stays as it was
    }
    const std::string reason = parse(std::move(text));
    if (!reason.empty()) return refuseUnreadable(path, reason);
    if (unreadablePath_ == path) unreadablePath_.clear();
    return true;
}

// Reads the file's text into the document anew: "", or why it cannot be read.
std::string ofxXmlSettings::parse(std::string text) {
    clearDocument();
    hadSignature_ = text.compare(0, 3, SIGNATURE) == 0;
    text = normaliseLineEnds(std::move(text));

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
    text.append(4, '\0');
    const char* end = doc_.Parse(text.c_str());
    text.resize(length);
    if (doc_.Error())
        return std::string(doc_.ErrorDesc()) + " at line " + std::to_string(doc_.ErrorRow()) + ", column " +
               std::to_string(doc_.ErrorCol());
    // The parser stops quietly at text it cannot place at the top level.
    if (end && !onlyWhiteSpace(text, static_cast<size_t>(end - text.c_str())))
        return "unexpected text at line " + std::to_string(lineOf(text, static_cast<size_t>(end - text.c_str())));
    // TinyXML is lenient with some broken markup (a declaration that swallows
    // the rest of the file, say) and would print it so that the next start
    // reads something else: saving over it would lose records.
    if (!writesBackAsRead(doc_, printed())) return "TinyXML would not write it back as it reads it";
    return "";
}

// A file that is there but cannot be read: the document is left empty, the
// file is left as it is, and the next save keeps it aside first.
bool ofxXmlSettings::refuseUnreadable(const std::string& path, const std::string& reason) {
    clearDocument();
    unreadablePath_ = path;
    std::printf("%s cannot be read (%s): left as it is, and kept under a new name at the next save\n", path.c_str(),
                reason.c_str());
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

// Moves the file that could not be read out of the way, under the first free
// name <file>.unreadable-<n> beside it (for a link, beside the file it names),
// so the save that follows cannot destroy it. Only a file that is gone ends
// the duty: until the file is kept aside every save tries again, and fails.
bool ofxXmlSettings::setAsideUnreadable(const std::string& path) {
    std::string file;
    int err = 0;
    if (!ofFollowLinks(path, file, err)) {
        std::printf("Could not save %s (the unreadable file there could not be kept: %s)\n", path.c_str(),
                    std::strerror(err));
        return false;
    }
    struct stat st;
    if (lstat(file.c_str(), &st) != 0 && errno == ENOENT) {
        unreadablePath_.clear();
        return true;
    }
    for (int n = 1; n <= 10000; ++n) {
        std::string aside = file + ".unreadable-" + std::to_string(n);
        err = keepUnder(file, aside);
        if (err == EEXIST) continue;
        if (err != 0) {
            std::printf("Could not save %s (the unreadable file there could not be kept as %s: %s)\n", path.c_str(),
                        aside.c_str(), std::strerror(err));
            return false;
        }
        std::printf("%s could not be read at start-up: kept as %s\n", path.c_str(), aside.c_str());
        unreadablePath_.clear();
        return true;
    }
    std::printf("Could not save %s (no free name to keep the unreadable file under)\n", path.c_str());
    return false;
}

bool ofxXmlSettings::saveFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    if (path == unreadablePath_ && !setAsideUnreadable(path)) return false;

    std::string error;
    if (!ofReplaceFileContent(path, printed(), &error)) {
        std::printf("Could not save %s (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
