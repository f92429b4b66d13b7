#pragma once
// The panel's settings file: the options and every bound control of the
// program's pages, printed as TinyXML prints, written whole.

#include "ofxSimpleGuiControls.h"

#include <string>
#include <vector>

struct ofxSimpleGuiOptions {
    bool doDraw = false;
    bool doAutoSave = false;
    int currentPage = 0;
};

// A control's element name: kind word, "_", the label with blanks as "_".
// "&" cannot stand in an XML name, so it becomes "and" there (the control's
// name element keeps the label as it is).
std::string ofxSimpleGuiElementName(const ofxSimpleGuiControl& control);

// The whole file: <options> then <controls> with one element per bound
// control given, no declaration, four spaces per level.
std::string ofxSimpleGuiSettingsXml(const ofxSimpleGuiOptions& options,
                                    const std::vector<const ofxSimpleGuiControl*>& controls);

// Writes content to data/<fileName> (and data/<fileName>.bak when backup is
// set), each by ofReplaceFileContent: replaced whole, links, owner, group
// and mode kept, a file that refuses writing left alone. Prints
// "ofxSimpleGuiToo::saveToXML( fileName )" after a successful write, and one
// line naming the file and the reason for each write that fails. Returns
// whether every write succeeded.
bool ofxSimpleGuiWriteSettings(const std::string& fileName, const std::string& content, bool backup);
