// Reading and writing the document's file.

#include "ofxXmlSettings.h"

#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofxXmlNesting.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Printed as a save prints it: the signature first when the file had one,
// since it makes TinyXML read the rest as UTF-8.
bool writesBackAsRead(const TiXmlDocument& doc, bool withSignature) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    if (!f) return false;
    if (withSignature) std::fputs(SIGNATURE, f);
    doc.Print(f);
    std::fclose(f);
    std::string printed(buffer, size);
    std::free(buffer);
    printed.append(4, '\0');
    TiXmlDocument again;
    again.Parse(printed.c_str());
    return !again.Error() && sameNodes(doc.FirstChild(), again.FirstChild());
}

}  // namespace

bool ofxXmlSettings::loadFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    resetCursor();

    std::string text;
    int err = 0;
    if (!readWholeFile(path, text, err)) {
        if (err == ENOENT) {
            if (unreadablePath_ == path) unreadablePath_.clear();
            return false;  // nothing there: the document stays as it was
        }
        forgetLookups();
        doc_.Clear();
        hadSignature_ = false;
        unreadablePath_ = path;
        std::printf("%s cannot be read (%s): left as it is, and kept under a new name at the next save\n",
                    path.c_str(), std::strerror(err));
        return false;
    }

    forgetLookups();
    doc_.Clear();
    hadSignature_ = text.compare(0, 3, SIGNATURE) == 0;
    text = normaliseLineEnds(std::move(text));

    std::string reason;
    if (xmlNestingDepth(text, MAX_NESTING) > MAX_NESTING) {
        reason = "elements nested deeper than " + std::to_string(MAX_NESTING) + " levels";
    } else if (std::memchr(text.data(), '\0', text.size())) {
        reason = "a zero byte at line " + std::to_string(lineOf(text, text.find('\0')));
    } else if (onlyWhiteSpace(text, hadSignature_ ? 3 : 0)) {
        // An empty file holds nothing to lose: an empty document.
    } else {
        // TinyXML steps over a multi-byte character by its lead byte alone, so a
        // file ending in a lone lead byte would walk past the terminator: a
        // few zero bytes beyond the text stop it there.
        const size_t length = text.size();
        text.append(4, '\0');
        const char* end = doc_.Parse(text.c_str());
        text.resize(length);
        if (doc_.Error()) {
            reason = std::string(doc_.ErrorDesc()) + " at line " + std::to_string(doc_.ErrorRow()) + ", column " +
                     std::to_string(doc_.ErrorCol());
        } else if (end && !onlyWhiteSpace(text, static_cast<size_t>(end - text.c_str()))) {
            // The parser stops quietly at text it cannot place at the top level.
            reason = "unexpected text at line " + std::to_string(lineOf(text, static_cast<size_t>(end - text.c_str())));
        } else if (!writesBackAsRead(doc_, hadSignature_)) {
            // TinyXML is lenient with some broken markup (a declaration that
            // swallows the rest of the file, say) and would print it so that the
            // next start reads something else: saving over it would lose records.
            reason = "TinyXML would not write it back as it reads it";
        }
    }

    if (!reason.empty()) {
        forgetLookups();
        doc_.Clear();
        hadSignature_ = false;
        unreadablePath_ = path;
        std::printf("%s cannot be read (%s): left as it is, and kept under a new name at the next save\n",
                    path.c_str(), reason.c_str());
        return false;
    }
    if (unreadablePath_ == path) unreadablePath_.clear();
    return true;
}

// TinyXML's own file printer, as its SaveFile writes: four spaces a level, a
// line end after each line; the signature first when the file read had one.
bool ofxXmlSettings::printTo(FILE* f) const {
    if (hadSignature_) std::fputs(SIGNATURE, f);
    doc_.Print(f);
    return std::ferror(f) == 0;
}

std::string ofxXmlSettings::toString() const {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    if (!f) return std::string();
    printTo(f);
    std::fclose(f);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

// Moves the file that could not be read out of the way, under the first free
// name path + ".unreadable-<n>", so the save that follows cannot destroy it.
bool ofxXmlSettings::setAsideUnreadable(const std::string& path) {
    if (!ofFileExists(path)) {
        unreadablePath_.clear();
        return true;
    }
    for (int n = 1; n <= 10000; ++n) {
        std::string aside = path + ".unreadable-" + std::to_string(n);
        // A second name for the same file keeps it in place until the new one
        // replaces it; where hard links are not possible, move it instead.
        bool kept = link(path.c_str(), aside.c_str()) == 0;
        if (!kept && errno == EEXIST) continue;
        if (!kept) {
            if (ofFileExists(aside)) continue;
            kept = std::rename(path.c_str(), aside.c_str()) == 0;
        }
        if (!kept) {
            std::printf("Could not save %s (the unreadable file there could not be kept as %s: %s)\n", path.c_str(),
                        aside.c_str(), std::strerror(errno));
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
    if (!ofWriteFileAtomically(path, [this](FILE* f) { return printTo(f); }, &error)) {
        std::printf("Could not save %s (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
