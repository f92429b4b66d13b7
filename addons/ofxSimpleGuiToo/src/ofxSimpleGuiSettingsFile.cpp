/*
 * Builds the settings file and writes it out. Element names come from each control's kind and
 * label. The tree holds the options and then one element per given control, with its label and
 * value text. TinyXML's printer turns the tree into text, which is written to the data folder, and
 * again with a .bak suffix when a backup is asked for.
 */
#include "ofxSimpleGuiSettingsFile.h"

#include "ofFileUtils.h"
#include "ofUtils.h"

#include <tinyxml.h>

#include <cstdio>

namespace {

void addTextElement(TiXmlNode& parent, const char* name, const std::string& text) {
    // TinyXML's InsertEndChild inserts a copy, so these stack locals can go when the function
    // returns.
    TiXmlElement element(name);
    TiXmlText value(text.c_str());
    element.InsertEndChild(value);
    parent.InsertEndChild(element);
}

std::string intText(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%i", v);
    return buf;
}

bool writeOne(const std::string& fileName, const std::string& content) {
    std::string path = ofToDataPath(fileName);
    std::string error;
    if (ofReplaceFileContent(path, content, &error)) return true;
    std::printf("ofxSimpleGuiToo: could not save %s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

std::string ofxSimpleGuiElementName(const ofxSimpleGuiControl& control) {
    std::string name = control.kind() + "_";
    for (char c : control.label()) {
        // Toggle "Auto Save" becomes "Toggle_Auto_Save", and a label "A & B" becomes
        // "Toggle_A_and_B".
        if (c == ' ') name += '_';
        else if (c == '&') name += "and";
        else name += c;
    }
    return name;
}

std::string ofxSimpleGuiSettingsXml(const ofxSimpleGuiOptions& options,
                                    const std::vector<const ofxSimpleGuiControl*>& controls) {
    TiXmlDocument doc;

    TiXmlElement opts("options");
    // Flags are written as "1" or "0".
    addTextElement(opts, "doDraw", intText(options.doDraw ? 1 : 0));
    addTextElement(opts, "doAutoSave", intText(options.doAutoSave ? 1 : 0));
    addTextElement(opts, "currentPage", intText(options.currentPage));
    doc.InsertEndChild(opts);

    TiXmlElement list("controls");
    for (const ofxSimpleGuiControl* c : controls) {
        TiXmlElement element(ofxSimpleGuiElementName(*c).c_str());
        addTextElement(element, "name", c->label());
        addTextElement(element, "value", c->valueText());
        list.InsertEndChild(element);
    }
    doc.InsertEndChild(list);

    TiXmlPrinter printer;
    printer.SetIndent("    ");
    doc.Accept(&printer);
    // The printed text is copied into the returned string before the printer goes out of scope.
    return printer.CStr();
}

bool ofxSimpleGuiWriteSettings(const std::string& fileName, const std::string& content, bool backup) {
    bool ok = writeOne(fileName, content);
    if (ok) {
        std::printf("ofxSimpleGuiToo::saveToXML( %s )\n", fileName.c_str());
    }
    // The backup is tried even when the main write failed, and "&& ok" keeps a failure of either
    // write in the result.
    if (backup) ok = writeOne(fileName + ".bak", content) && ok;
    return ok;
}
