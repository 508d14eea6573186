#pragma once

#include <unordered_map>
#include <vector>

#include "base/EventListener.h"
#include "base/EventTouch.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;

// Hands touches to listeners.
//
// Order: fixed-priority listeners below 0 (ascending), then scene-graph
// listeners with the node drawn on top first (a menu inside a layer before
// the layer's own listener, a listener on the scene node last), then fixed
// priorities above 0. Listeners removed during a dispatch get nothing more;
// listeners added during a dispatch take part from the next event. While the
// dispatcher is disabled (scene transitions) events reach only the views over
// the scenes.
//
// Views over the scenes: the nodes under the director's notification node.
// They outlive every scene, like the platform's own views laid over the
// game's view, so what a scene does to the listeners leaves theirs alone.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    // The node's own listeners; with `recursive` those of its subtree too.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    // Every listener registered so far but those of the views over the
    // scenes; new ones are taken at once.
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    bool hasEventListenersForTarget(Node* target) const;

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    // Entry for input: one phase of the single touch (id 0), design coordinates.
    void dispatchTouchEvent(EventTouch::EventCode code, const Vec2& designLocation);
    void dispatchEvent(Event* event);

    // Number of registered listeners (tests).
    size_t getListenerCount() const;

    // Stops tracking the current touch without telling anyone (reset).
    void resetTouchState();

private:
    void dispatchTouch(EventTouch* event);
    void collectOrdered(std::vector<EventListener*>& out);
    void visitForOrder(Node* node, int& order);
    void unregister(size_t index);
    static bool isOverScenes(const EventListener* listener);
    void forTarget(Node* target, bool recursive, void (*apply)(EventDispatcher*, EventListener*));

    bool _isEnabled = true;
    bool _inDispatch = false;
    std::vector<EventListener*> _listeners;  // retained
    Touch* _touch = nullptr;
    bool _touchActive = false;
    // Draw rank of every node that has a scene-graph listener, rebuilt for
    // each event (reused to avoid allocating).
    std::unordered_map<Node*, int> _nodeRank;
};

}  // namespace cocos2d
