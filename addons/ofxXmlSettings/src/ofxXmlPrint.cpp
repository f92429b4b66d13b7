#include "ofxXmlPrint.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// TinyXML prints a node in two ways: TiXmlNode::Print to a FILE (the file
// printer, as SaveFile writes) and the TiXmlPrinter visitor, which builds the
// text in memory at twice the speed. They differ only for text in a CDATA
// section, for text that shares its element with other nodes (the visitor
// puts such text on a line of its own) and for a declaration inside an
// element (the file printer does not indent it). This one notes whether it
// met any of them.
class WatchfulPrinter : public TiXmlPrinter {
public:
    bool printsAsFile = true;
    bool Visit(const TiXmlDeclaration& declaration) override {
        const TiXmlNode* parent = declaration.Parent();
        if (parent && !parent->ToDocument()) printsAsFile = false;
        return TiXmlPrinter::Visit(declaration);
    }
    bool Visit(const TiXmlText& text) override {
        const TiXmlNode* parent = text.Parent();
        if (text.CDATA() || (parent && parent->ToElement() && (parent->FirstChild() != &text || parent->LastChild() != &text)))
            printsAsFile = false;
        return TiXmlPrinter::Visit(text);
    }
};

void printWithFilePrinter(const TiXmlNode& node, std::string& out) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    if (!f) throw std::bad_alloc();  // as the string itself would
    node.Print(f, 0);
    std::fputc('\n', f);
    std::fclose(f);
    out.append(buffer, size);
    std::free(buffer);
}

}  // namespace

void ofxXmlPrintTopLevel(const TiXmlNode& node, std::string& out) {
    WatchfulPrinter printer;
    printer.SetIndent("    ");
    node.Accept(&printer);
    if (printer.printsAsFile) {
        out.append(printer.CStr(), printer.Size());
    } else {
        printWithFilePrinter(node, out);
    }
}

std::string ofxXmlPrint(const TiXmlDocument& doc) {
    std::string out;
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) ofxXmlPrintTopLevel(*n, out);
    return out;
}
