#pragma once
// An XML document with a current-tag cursor, over TinyXML.
//
// The document is a list of top-level nodes (several top-level elements are
// fine). Tag paths are element names joined by ":"; the index picks among the
// current node's children of the first name, every further name takes the
// first child of that name. Files live in the data folder.

#include "ofxXmlFileRecord.h"
#include "ofxXmlUnreadable.h"

#include <tinyxml.h>

#include <string>
#include <vector>

class ofxXmlSettings {
public:
    // Deeper nesting than this is refused when reading a file: no record needs
    // it, and the parser recurses once per level.
    static constexpr int MAX_NESTING = 256;

    ofxXmlSettings();
    ofxXmlSettings(const ofxXmlSettings&) = delete;
    ofxXmlSettings& operator=(const ofxXmlSettings&) = delete;

    // Reads "data/"+name into the document and puts the cursor at the
    // document. A missing file leaves the document as it was. A file that is
    // there but cannot be read or parsed (or nests too deeply) leaves the
    // document empty, is reported on the console, and is set aside by the
    // first save to that name instead of being overwritten. What is not a
    // regular file (a folder, FIFO, socket, device) is never opened, and
    // what the kernel does not reach (a link loop, a link it refuses) never
    // read by other means: both are reported and left as they are. Copies
    // that a cut-off in-place save kept beside the file are reported too.
    bool loadFile(const std::string& name);
    // Writes the whole document to "data/"+name (ofReplaceFileContent: links,
    // owner, group and mode stay, the old file stays whole if anything
    // fails, a file that refuses writing is left alone). When the document
    // only gained top-level nodes since it read or last wrote this file, the
    // writer is told so, with the bytes the file then held (ofFileAppend).
    // On failure prints one line naming the file and the reason and returns
    // false.
    bool saveFile(const std::string& name);

    // Child elements of the current node named exactly tag.
    int getNumTags(const std::string& tag) const;
    // Moves into the which-th child element named tag (below 0 counts as 0);
    // prints "pushTag - tag not found" when there is none.
    bool pushTag(const std::string& tag, int which = 0);
    // Back to the parent (stays at the document at depth 0); returns the depth.
    int popTag();
    int getPushLevel() const { return level_; }

    // Appends an empty element named tag to the current node; returns its
    // index among the current node's children of that name.
    int addTag(const std::string& tag);

    // Walks the path from the current node, creating what is missing, and
    // makes value the last element's only content. A which below 0 appends a
    // new first element even when one of that name exists.
    void setValue(const std::string& path, const std::string& value, int which = 0);
    // The same with the number written by "%f".
    void setValue(const std::string& path, double value, int which = 0);
    // The addressed element's text read by strtod, or defaultValue when the
    // element is missing or its first child is not text.
    double getValue(const std::string& path, double defaultValue, int which = 0) const;

    // The document as it is written to a file (signature included).
    std::string toString() const;

    // What the document knows of the file it last read or wrote.
    const ofxXmlFileRecord& fileRecord() const { return file_; }

private:
    static std::vector<std::string> splitPath(const std::string& path);
    const TiXmlElement* findPath(const std::string& path, int which) const;
    int putValue(const std::string& path, const std::string& value, int which);
    TiXmlElement* childAt(const TiXmlNode* parent, const std::string& name, int which) const;
    void forgetLookups();  // before anything is deleted from the tree
    void resetCursor();
    int appendedIndex(const TiXmlNode* parent, const std::string& name) const;
    void noteAppended(const TiXmlNode* parent, const std::string& name, int index);
    const std::string& printed() const;
    void changing(const TiXmlNode* node);  // before anything in node changes
    void forgetPrinted();
    void clearDocument();
    std::string parse(std::string& text);
    bool refuseUnreadable(const std::string& path, const std::string& reason);
    bool refuse(const std::string& line);

    TiXmlDocument doc_;
    TiXmlNode* current_;
    int level_ = 0;
    bool hadSignature_ = false;     // the file read began with EF BB BF
    ofxXmlUnreadable unreadable_;   // files that are there but could not be read
    ofxXmlFileRecord file_;         // the file last read or written

    // The last child found by index; appending never moves it.
    struct Lookup {
        const TiXmlNode* parent = nullptr;
        std::string name;
        int index = 0;
        const TiXmlElement* element = nullptr;
    };
    mutable Lookup lastLookup_;

    // How many children named name parent has, kept up as elements are
    // appended, so that appending the n-th namesake does not count the others.
    struct Namesakes {
        const TiXmlNode* parent = nullptr;
        std::string name;
        int count = 0;
    };
    Namesakes namesakes_;

    // The printed form of the document's first top-level nodes, through
    // printedLast_ (the signature first when kept): a save prints only what
    // was appended since, and the earlier records seldom change. Also the
    // text an in-place write compares with the file.
    mutable std::string printed_;
    mutable const TiXmlNode* printedLast_ = nullptr;
};
