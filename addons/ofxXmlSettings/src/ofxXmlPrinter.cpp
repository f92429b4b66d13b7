/*
 * Prints a TinyXML document into the caller's string by visiting its nodes. Each element's start
 * tag, content and end tag are indented four spaces per open level. The depth_ and simpleText_
 * fields carry state from VisitEnter to the Visit and VisitExit calls that follow it.
 */
#include "ofxXmlPrinter.h"

namespace {

// Follows TiXmlPrinter rule for rule; the rarer pieces (attributes,
// declarations, text that needs escaping) go through TinyXML's own code.
class FastPrinter : public TiXmlVisitor {
public:
    explicit FastPrinter(std::string& out) : out_(out) {}

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override {
        indent();
        out_ += '<';
        out_ += element.Value();
        for (const TiXmlAttribute* a = firstAttribute; a; a = a->Next()) {
            out_ += ' ';
            a->Print(nullptr, 0, &out_);
        }
        const TiXmlNode* first = element.FirstChild();
        if (!first) {
            out_ += " />\n";
        } else {
            out_ += '>';
            const TiXmlText* text = first->ToText();
            // An element whose only child is non-CDATA text keeps that text on the start tag's
            // line, as in <a>hi</a>. simpleText_ tells Visit and VisitExit to skip the indent and
            // the line end.
            if (text && element.LastChild() == first && !text->CDATA()) {
                simpleText_ = true;
            } else {
                out_ += '\n';
            }
        }
        ++depth_;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override {
        --depth_;
        // depth_ is lowered first so the end tag lines up with its start tag. A childless element
        // was already closed with " />" in VisitEnter, so it gets no end tag.
        if (!element.FirstChild()) return true;
        if (simpleText_) {
            simpleText_ = false;
        } else {
            indent();
        }
        out_ += "</";
        out_ += element.Value();
        out_ += ">\n";
        return true;
    }

    bool Visit(const TiXmlText& text) override {
        if (text.CDATA()) {
            indent();
            out_ += "<![CDATA[";
            out_ += text.Value();
            out_ += "]]>\n";
        } else if (simpleText_) {
            encode(text.ValueStr());
        } else {
            indent();
            encode(text.ValueStr());
            out_ += '\n';
        }
        return true;
    }

    bool Visit(const TiXmlDeclaration& declaration) override {
        indent();
        declaration.Print(nullptr, 0, &out_);
        out_ += '\n';
        return true;
    }

    bool Visit(const TiXmlComment& comment) override {
        indent();
        out_ += "<!--";
        out_ += comment.Value();
        out_ += "-->\n";
        return true;
    }

    bool Visit(const TiXmlUnknown& unknown) override {
        indent();
        out_ += '<';
        out_ += unknown.Value();
        out_ += ">\n";
        return true;
    }

private:
    // depth_ counts the open elements: two levels give 8 spaces.
    void indent() { out_.append(static_cast<size_t>(depth_) * 4, ' '); }

    // Plain text is copied; anything TinyXML would escape goes through it.
    void encode(const std::string& s) {
        for (unsigned char c : s) {
            // The scan only decides: at the first byte that needs escaping, the whole string goes
            // through EncodeString, so no part of it is appended twice.
            if (c < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
                std::string escaped;
                TiXmlBase::EncodeString(s, &escaped);
                out_ += escaped;
                return;
            }
        }
        out_ += s;
    }

    std::string& out_;
    int depth_ = 0;
    bool simpleText_ = false;
};

}  // namespace

void ofxXmlPrint(const TiXmlDocument& doc, std::string& out) {
    FastPrinter printer(out);
    doc.Accept(&printer);
}
