#pragma once
// The files a document found but could not read. Saving over one would
// destroy what it holds, so each is kept aside, under a new name beside
// itself, before the first save to its path; one the kernel does not reach
// (a link loop, a link it refuses) is never taken for a file and moved, and
// saves to it fail while that lasts.

#include <string>
#include <vector>

class ofxXmlUnreadable {
public:
    void remember(const std::string& path);
    void forget(const std::string& path);
    bool pending(const std::string& path) const;

    // Keeps the file now at path aside, under the first free name
    // <file name>.unreadable-<n> in the folder the kernel reaches it in.
    // True when the save may go on (kept, or nothing there any more); else
    // prints why the save cannot and returns false. Until the file is kept
    // aside or gone, every save to path tries again.
    bool setAside(const std::string& path);

private:
    std::vector<std::string> paths_;
};
