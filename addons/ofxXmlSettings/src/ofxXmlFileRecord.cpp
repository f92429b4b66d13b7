/*
 * Decides whether a save may append, and updates the record afterwards: ofxXmlAppendFor reads the
 * record that ofxXmlNoteSaved keeps after each save.
 */
#include "ofxXmlFileRecord.h"

const ofFileAppend* ofxXmlAppendFor(const ofxXmlFileRecord& record, const std::string& path, size_t printedSize,
                                    ofFileAppend& out) {
    if (record.path != path || !record.bytes.known || record.printedEnd == ofxXmlFileRecord::unknown ||
        record.printedEnd > printedSize)
        return nullptr;
    out.before = record.bytes;
    out.appendedFrom = record.printedEnd;
    return &out;
}

void ofxXmlNoteSaved(ofxXmlFileRecord& record, const std::string& path, bool saved, const ofFileBytes& after,
                     size_t printedSize) {
    if (!saved && record.path == path && after.known && after == record.bytes) return;
    record.path = path;
    record.bytes = after;
    // A save of a 900-byte print records printedEnd 900; a failed save, or one whose resulting
    // bytes are unknown, records unknown.
    record.printedEnd = saved && after.known ? printedSize : ofxXmlFileRecord::unknown;
}
