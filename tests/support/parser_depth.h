#pragma once
// How deeply TinyXML's parser recurses on a text, parsed as the loader
// parses it: the reference the nesting guard is held to.
//
// Why the tree's depth is the recursion's: the parser recurses only through
// element content (TiXmlElement::Parse reads the content, which calls Parse
// on each child element); no other kind of node has children. Each node is
// given its parent before its Parse starts and is linked in when it returns,
// whatever it returned, so after any parse, one stopped by an error
// included, the tree holds every element whose Parse was entered, under the
// elements that were open around it. (A case of the unit tests checks this
// on a parse that stops deep inside.)
//
// The parse, and the tree's deletion, which recurses as deeply, run on a
// thread with a stack for the deepest nesting a text of up to 1 MiB can hold
// (a level takes three bytes, "<a>", and some 300 bytes of stack; a
// 400 MB are reserved, and only what is used is ever touched), so a text
// nested too deeply is measured instead of crashing the caller. TinyXML's
// parse time grows with the square of the depth (each level looks up its
// document through all the levels above), so call it where the depth is
// expected to be small.

#include "support/xml_reference.h"

#include <tinyxml.h>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

namespace parserdepth {

// The deepest element under root (a child element is level 1), walked
// without recursion.
inline int treeDepth(const TiXmlNode* root) {
    int depth = 0;
    int deepest = 0;
    const TiXmlNode* n = root->FirstChild();
    while (n) {
        if (n->ToElement()) deepest = std::max(deepest, ++depth);
        if (n->FirstChild()) {
            n = n->FirstChild();
            continue;
        }
        // Leave n, and its parents while they have no next sibling.
        for (;;) {
            if (n->ToElement()) --depth;
            if (n->NextSibling()) {
                n = n->NextSibling();
                break;
            }
            n = n->Parent();
            if (n == root) return deepest;
        }
    }
    return deepest;
}

// One thread for the process, waiting for texts to parse: a thread made
// per text costs more than most parses (under the sanitizers above all).
class ParserThread {
public:
    ParserThread() {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_t thread;
        if (pthread_attr_setstacksize(&attr, kStack) != 0 || pthread_create(&thread, &attr, run, this) != 0)
            std::abort();
        pthread_attr_destroy(&attr);
        pthread_detach(thread);
    }

    int depth(const std::string& text) {
        if (text.size() > kLargestText) std::abort();
        std::unique_lock<std::mutex> lock(mutex_);
        text_ = &text;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !text_; });
        return depth_;
    }

    static constexpr size_t kLargestText = size_t{1} << 20;

private:
    static constexpr size_t kStack = kLargestText / 3 * 1024 + (size_t{64} << 20);

    static void* run(void* arg) {
        ParserThread* self = static_cast<ParserThread*>(arg);
        std::unique_lock<std::mutex> lock(self->mutex_);
        for (;;) {
            self->changed_.wait(lock, [&] { return self->text_ != nullptr; });
            {
                TiXmlDocument doc;
                parseAsLoaded(doc, *self->text_);
                self->depth_ = treeDepth(&doc);
            }
            self->text_ = nullptr;
            self->changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::string* text_ = nullptr;
    int depth_ = 0;
};

}  // namespace parserdepth

// Texts up to 1 MiB.
inline int parserDepth(const std::string& text) {
    static parserdepth::ParserThread* thread = new parserdepth::ParserThread;  // runs until the process ends
    return thread->depth(text);
}
