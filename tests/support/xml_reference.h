#pragma once
// TinyXML used directly, as the reference the XML addon is held to: the text
// its file printer writes, and a document parsed as the loader parses.

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// What TinyXML's file printer writes for doc (as its SaveFile would), in memory.
inline std::string filePrinted(const TiXmlDocument& doc) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    if (!f) std::abort();
    doc.Print(f);
    std::fclose(f);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

// Parses text into doc as the loader does: with a few zero bytes past the
// end, where TinyXML stepping over a lone multi-byte lead byte stops.
inline void parseAsLoaded(TiXmlDocument& doc, std::string text) {
    text.append(4, '\0');
    doc.Parse(text.c_str());
}
