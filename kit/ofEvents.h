#pragma once
// Kit events on Poco's event and delegate templates.
//
// A listener is identified by its target object: adding a second listener
// for the same object on the same event replaces the first. The event's
// mutex guards the listener list; a raise copies the list under the mutex
// and calls the listeners after releasing it (Poco::AbstractEvent::notify).

#include <Poco/AbstractEvent.h>
#include <Poco/Delegate.h>
#include <Poco/Mutex.h>

#include <memory>
#include <utility>
#include <vector>

struct ofEventArgs {};
struct ofKeyEventArgs : ofEventArgs { int key = 0; };
struct ofMouseEventArgs : ofEventArgs { int x = 0, y = 0, button = 0; };
struct ofResizeEventArgs : ofEventArgs { int width = 0, height = 0; };

// Delegates in registration order, each remembered with its target object.
template <class TArgs>
class ofTargetStrategy {
public:
    using Delegate = Poco::AbstractDelegate<TArgs>;

    void notify(const void* sender, TArgs& args) {
        for (auto& entry : entries_) entry.second->notify(sender, args);
    }
    // Poco's add path has no target: such delegates are kept as they come.
    void add(const Delegate& d) { entries_.emplace_back(nullptr, std::shared_ptr<Delegate>(d.clone())); }
    void addFor(const void* target, const Delegate& d) {
        removeTarget(target);
        entries_.emplace_back(target, std::shared_ptr<Delegate>(d.clone()));
    }
    void remove(const Delegate& d) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (d.equals(*it->second)) { it->second->disable(); entries_.erase(it); return; }
        }
    }
    void removeTarget(const void* target) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->first == target) { it->second->disable(); it = entries_.erase(it); }
            else ++it;
        }
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<const void*, std::shared_ptr<Delegate>>> entries_;
};

template <class TArgs>
class ofEvent : public Poco::AbstractEvent<TArgs, ofTargetStrategy<TArgs>, Poco::AbstractDelegate<TArgs>, Poco::FastMutex> {
public:
    template <class TObj>
    void addListener(TObj* obj, void (TObj::*method)(TArgs&)) {
        Poco::FastMutex::ScopedLock lock(this->_mutex);
        this->_strategy.addFor(obj, Poco::Delegate<TObj, TArgs, false>(obj, method));
    }
    template <class TObj>
    void removeListener(TObj* obj) {
        Poco::FastMutex::ScopedLock lock(this->_mutex);
        this->_strategy.removeTarget(obj);
    }
    size_t listenerCount() const {
        Poco::FastMutex::ScopedLock lock(this->_mutex);
        return this->_strategy.size();
    }
    void raise(TArgs& args) { this->notify(nullptr, args); }
};

template <class TArgs, class TObj>
void ofAddListener(ofEvent<TArgs>& event, TObj* listener, void (TObj::*method)(TArgs&)) {
    event.addListener(listener, method);
}

template <class TArgs, class TObj>
void ofRemoveListener(ofEvent<TArgs>& event, TObj* listener, void (TObj::*)(TArgs&)) {
    event.removeListener(listener);
}

// The kit's global events, raised after the application's own method.
struct ofCoreEvents {
    ofEvent<ofEventArgs> setup, update, draw, exit;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofKeyEventArgs> keyPressed, keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved, mouseDragged, mousePressed, mouseReleased;
};

extern ofCoreEvents ofEvents;
