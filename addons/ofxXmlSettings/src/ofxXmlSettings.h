#pragma once
// An XML document with a current-tag cursor, over TinyXML.

class ofxXmlSettings {
public:
    ofxXmlSettings() = default;
};
