#pragma once
// Whether a document read from a file would be written back as it was read:
// TinyXML is lenient with some broken markup (a declaration that swallows
// the rest of the file, say) and would print it so that the next start reads
// something else, and saving over such a file would lose records.

#include <tinyxml.h>

#include <string>

// TinyXML's own file loader turns CR LF and lone CR into LF before parsing;
// so does this, in place.
void ofxXmlNormaliseLineEnds(std::string& text);

// Whether text (what was parsed into doc, the signature included when
// prefix holds it) is byte for byte prefix followed by the print of doc's
// top-level nodes. Then the print reads back as doc, since it is the very
// text doc was read from. Prints one top-level node at a time.
bool ofxXmlPrintsAsRead(const TiXmlDocument& doc, const std::string& prefix, const std::string& text);

// Whether printed, doc as a save prints it (the signature first when the file
// had one, since it makes TinyXML read the rest as UTF-8), reads back as the
// same document: parses it a second time and compares the nodes.
bool ofxXmlWritesBackAsRead(const TiXmlDocument& doc, const std::string& printed);
