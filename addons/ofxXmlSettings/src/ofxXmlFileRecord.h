#pragma once
// What the document knows of the file it last read or wrote: which file, the
// bytes it held then, and how far into the document's print the nodes it
// holds reach. A save that only appended top-level nodes since can tell the
// writer so, and the writer then adds only their text after the file's last
// byte, leaving the bytes of earlier records as the user had them.

#include "ofFileUtils.h"

#include <string>

struct ofxXmlFileRecord {
    static constexpr size_t unknown = std::string::npos;
    std::string path;             // "" when no file is known
    ofFileBytes bytes;            // what it held (not known: nothing to rely on)
    size_t printedEnd = unknown;  // the print's length through the nodes it holds
};

// The append a save of a print of printedSize bytes to path may pass: out,
// or nullptr when the record is of another file, its bytes are not known, or
// a node the file holds has changed since (printedEnd unknown).
const ofFileAppend* ofxXmlAppendFor(const ofxXmlFileRecord& record, const std::string& path, size_t printedSize,
                                    ofFileAppend& out);

// After a save of that print to path: the file now holds after. A failed save
// that left the bytes as they were keeps what was known; otherwise how the
// file's bytes relate to the print is no longer known.
void ofxXmlNoteSaved(ofxXmlFileRecord& record, const std::string& path, bool saved, const ofFileBytes& after,
                     size_t printedSize);
