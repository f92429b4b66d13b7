#pragma once
// The document's printed form, made in memory by TinyXML's printers.

#include <tinyxml.h>

#include <string>

// Appends node as the file printer prints it at the top level of a document
// (TiXmlNode::Print at depth 0, then a line end).
void ofxXmlPrintTopLevel(const TiXmlNode& node, std::string& out);

// The whole document as TiXmlDocument::Print writes it to a file.
std::string ofxXmlPrint(const TiXmlDocument& doc);
