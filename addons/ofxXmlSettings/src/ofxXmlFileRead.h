#pragma once
// Reading the document's file at start-up. The file is reached through the
// kernel (links followed by it, with its protections) and opened only when
// it is a regular file, so a FIFO, a socket or a device never blocks
// start-up and never feeds it without end, and nothing the kernel refuses is
// read by other means.

#include <string>
#include <vector>

struct ofxXmlFileRead {
    enum Outcome {
        read,         // bytes holds the whole file
        missing,      // nothing there (also a link to nothing)
        notRegular,   // a folder, FIFO, socket or device: never opened
        unreachable,  // the kernel does not reach it: a link loop, a link it refuses
        unreadable,   // there, or perhaps there, but it could not be read
    };
    Outcome outcome = missing;
    std::string bytes;  // read: the file's bytes, with room for more (see ofxXmlReadFile)
    std::string why;    // not read: the line start-up prints (unreadable: the reason alone)
    // Lines for the copies a cut-off in-place save left beside the file.
    std::vector<std::string> backups;
};

// Reads the file at path. The text has room for spare bytes more, and for as
// many again as the file holds: it becomes the document's print, and the
// records saves append go there without moving it (room never written is
// never given memory by the system).
ofxXmlFileRead ofxXmlReadFile(const std::string& path, size_t spare);
