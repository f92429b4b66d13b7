#pragma once
// Files of records laid out as people and other programs write them, beside
// the text the program itself prints for the same records: a save in place
// must append to such a file without rewriting a byte of it.

#include <string>
#include <vector>

struct RecordLayout {
    const char* name;
    std::string declaration;  // before the records, as the file has it
    const char* indent;       // one level
    const char* lineEnd;      // "" for a file on one line
};

inline std::vector<RecordLayout> recordLayouts() {
    return {
        {"the program's own print", "", "    ", "\n"},
        {"CRLF line ends", "", "    ", "\r\n"},
        {"a declaration as most programs write it", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "    ", "\n"},
        {"tab indentation", "", "\t", "\n"},
        {"a compact file on one line", "", "", ""},
    };
}

// Record i, with points coordinates, in the layout.
inline std::string layoutRecord(const RecordLayout& l, int i, int points = 4) {
    auto line = [&](int depth, const std::string& text) {
        std::string s;
        for (int d = 0; d < depth; ++d) s += l.indent;
        return s + text + l.lineEnd;
    };
    std::string r = line(0, "<Animation>") + line(1, "<Meta>") + line(2, "<Date>2010-03-05</Date>") +
                    line(2, "<Time>09:07:" + std::to_string(10 + i % 50) + "</Time>") + line(1, "</Meta>");
    for (int f = 0; f < 2; ++f) {
        r += line(1, "<Points>");
        for (int p = 0; p < points; ++p) {
            r += line(2, "<Point>") + line(3, "<x>" + std::to_string(i * 1000 + p) + ".125000</x>") +
                 line(3, "<y>-" + std::to_string(f * 7 + p) + ".500000</y>") + line(2, "</Point>");
        }
        r += line(1, "</Points>");
    }
    return r + line(0, "</Animation>");
}

// Records first to first + count - 1 as the file holds them.
inline std::string layoutFile(const RecordLayout& l, int first, int count, int points = 4) {
    std::string s = first == 0 ? l.declaration : "";
    for (int i = first; i < first + count; ++i) s += layoutRecord(l, i, points);
    return s;
}

// The same records as the program prints them (TinyXML prints a declaration
// with a blank before "?>").
inline std::string printedFile(const RecordLayout& l, int first, int count, int points = 4) {
    const RecordLayout own{"", "", "    ", "\n"};
    std::string s;
    if (first == 0 && !l.declaration.empty()) s = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    for (int i = first; i < first + count; ++i) s += layoutRecord(own, i, points);
    return s;
}
