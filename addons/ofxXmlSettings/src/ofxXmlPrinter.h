#pragma once
// The document as TinyXML's printer lays it out (four spaces a level, "\n"
// after each line), byte for byte TiXmlPrinter's, appended to a string the
// caller keeps: fresh memory for a large document costs more than printing it.

#include <tinyxml.h>

#include <string>

void ofxXmlPrint(const TiXmlDocument& doc, std::string& out);
