/*
 * Keeps a retained list of touch listeners and delivers one touch at a time to them. Adding checks
 * each listener, marks it registered and retains it; unregister erases it, clears its claim and
 * node and releases it. For every touch event, dispatchTouch rebuilds the order through
 * collectOrdered: it ranks the nodes of scene-graph listeners by walking the running scene and
 * then the notification node in drawing order, and places negative fixed priorities before the
 * ranked nodes and positive ones after. dispatchTouchEvent tracks whether a touch is active, and
 * each listener's claim flag records who holds it; a begin that arrives while a touch is still
 * active first cancels the old touch.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/Touch.h"
#include "base/ccLog.h"

namespace cocos2d {

EventDispatcher::EventDispatcher() = default;

// Clears only the registered flag before releasing, so a listener kept alive elsewhere no longer
// counts as registered; its node and claim are left as they are.
EventDispatcher::~EventDispatcher()
{
    for (EventListener* listener : _listeners) {
        listener->setRegistered(false);
        listener->release();
    }
    CC_SAFE_RELEASE(_touch);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node) {
        log("addEventListenerWithSceneGraphPriority: no listener or no node");
        return;
    }
    if (listener->isRegistered()) {
        log("addEventListenerWithSceneGraphPriority: the listener is registered already");
        return;
    }
    if (!listener->checkAvailable()) {
        return;
    }
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    // A listener on a node that is not running yet starts paused, and dispatchTouch skips it until
    // resumeEventListenersForTarget reaches that node.
    listener->setPaused(!node->isRunning());
    listener->setRegistered(true);
    // The dispatcher holds this reference for as long as the listener stays in _listeners;
    // unregister gives it back.
    listener->retain();
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!listener) {
        log("addEventListenerWithFixedPriority: no listener");
        return;
    }
    // collectOrdered sorts node-less listeners by the sign of their priority (negative before the
    // scene graph, anything else after), so 0 is turned away here.
    if (fixedPriority == 0) {
        log("addEventListenerWithFixedPriority: priority 0 is for scene-graph listeners");
        return;
    }
    if (listener->isRegistered()) {
        log("addEventListenerWithFixedPriority: the listener is registered already");
        return;
    }
    if (!listener->checkAvailable()) {
        return;
    }
    // With no node, collectOrdered files this listener by its priority and not by draw rank, and
    // isOverScenes is false for it.
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    listener->setRegistered(true);
    listener->retain();
    _listeners.push_back(listener);
}

// Precondition: index < _listeners.size(). The listener is erased first and released last, because
// the release may destroy it. Its claim is cleared so a listener added again later does not start
// out holding a touch.
void EventDispatcher::unregister(size_t index)
{
    EventListener* listener = _listeners[index];
    _listeners.erase(_listeners.begin() + static_cast<ptrdiff_t>(index));
    listener->setRegistered(false);
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->setClaimedTouch(false);
    }
    listener->setAssociatedNode(nullptr);
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    for (size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i] == listener) {
            unregister(i);
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) {
        return;
    }
    // Walks backwards so that erasing index i leaves the lower indices valid; the bound check
    // keeps i in range even if the list shrank by more than one during a removal.
    for (size_t i = _listeners.size(); i-- > 0;) {
        if (i < _listeners.size() && _listeners[i]->getAssociatedNode() == target) {
            unregister(i);
        }
    }
    if (recursive) {
        // Each child repeats the whole removal for its own subtree.
        for (Node* child : target->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    for (size_t i = _listeners.size(); i-- > 0;) {
        if (i < _listeners.size() && _listeners[i]->getType() == type) {
            unregister(i);
        }
    }
}

// True when the listener's node is the notification node or lies under it, found by climbing
// parents. Listeners with no node always give false.
bool EventDispatcher::isOverScenes(const EventListener* listener)
{
    Node* overlay = Director::getInstance()->getNotificationNode();
    if (!overlay) {
        return false;
    }
    for (Node* node = listener->getAssociatedNode(); node; node = node->getParent()) {
        if (node == overlay) {
            return true;
        }
    }
    return false;
}

// Listeners of the views over the scenes stay registered; every other one is unregistered.
void EventDispatcher::removeAllEventListeners()
{
    for (size_t i = _listeners.size(); i-- > 0;) {
        if (i < _listeners.size() && !isOverScenes(_listeners[i])) {
            unregister(i);
        }
    }
}

// Only applies `apply` and never erases, so the range-for over _listeners stays valid. The
// callbacks are capture-less lambdas passed as plain function pointers.
void EventDispatcher::forTarget(Node* target, bool recursive, void (*apply)(EventDispatcher*, EventListener*))
{
    if (!target) {
        return;
    }
    for (EventListener* listener : _listeners) {
        if (listener->getAssociatedNode() == target) {
            apply(this, listener);
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            forTarget(child, true, apply);
        }
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    // With no listeners at all, this skips the walk over the subtree.
    if (_listeners.empty()) {
        return;
    }
    forTarget(target, recursive, [](EventDispatcher*, EventListener* listener) { listener->setPaused(true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    if (_listeners.empty()) {
        return;
    }
    forTarget(target, recursive, [](EventDispatcher*, EventListener* listener) { listener->setPaused(false); });
}

bool EventDispatcher::hasEventListenersForTarget(Node* target) const
{
    for (EventListener* listener : _listeners) {
        if (listener->getAssociatedNode() == target) {
            return true;
        }
    }
    return false;
}

size_t EventDispatcher::getListenerCount() const
{
    return _listeners.size();
}

// Only the flags change: no listener gets a cancel.
void EventDispatcher::resetTouchState()
{
    _touchActive = false;
    for (EventListener* listener : _listeners) {
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
            static_cast<EventListenerTouchOneByOne*>(listener)->setClaimedTouch(false);
        }
    }
}

// Example: a node with children A (z -1) and B (z 1) ranks A, then the node, then B. The counter
// only advances for nodes in _nodeRank, so nodes without listeners are walked but take no rank.
void EventDispatcher::visitForOrder(Node* node, int& order)
{
    // The drawing order: children below z 0, the node, the other children.
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        visitForOrder(children[i], order);
    }
    auto it = _nodeRank.find(node);
    if (it != _nodeRank.end()) {
        it->second = order++;
    }
    for (; i < children.size(); ++i) {
        visitForOrder(children[i], order);
    }
}

// Only TOUCH_ONE_BY_ONE listeners take part. Each scene-graph node starts at rank -1, and a node
// not reached by the walk keeps -1 and is dropped. Example: scene 0, layer 1, menu 2 gives the
// order menu, layer, scene. The overlay is walked last, so its nodes rank above every scene node.
void EventDispatcher::collectOrdered(std::vector<EventListener*>& out)
{
    std::vector<EventListener*> below;
    std::vector<EventListener*> graph;
    std::vector<EventListener*> above;
    _nodeRank.clear();
    for (EventListener* listener : _listeners) {
        if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) {
            continue;
        }
        if (listener->getAssociatedNode()) {
            graph.push_back(listener);
            _nodeRank.emplace(listener->getAssociatedNode(), -1);
        } else if (listener->getFixedPriority() < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    if (!graph.empty()) {
        int order = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            visitForOrder(scene, order);
        }
        // Drawn over the scene, so asked first.
        if (Node* overlay = Director::getInstance()->getNotificationNode()) {
            visitForOrder(overlay, order);
        }
        // Nodes off stage get no touches (their listeners are paused anyway).
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [this](EventListener* l) { return _nodeRank[l->getAssociatedNode()] < 0; }),
                    graph.end());
        // Drawn later means asked earlier; one node's listeners in the order added.
        std::stable_sort(graph.begin(), graph.end(), [this](EventListener* a, EventListener* b) {
            return _nodeRank[a->getAssociatedNode()] > _nodeRank[b->getAssociatedNode()];
        });
    }
    // Ascending and stable: priorities -5, -1 before the graph and 1, 3 after it give -5, -1,
    // graph…, 1, 3, and equal priorities keep the order they were added in.
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    out.clear();
    out.insert(out.end(), below.begin(), below.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), above.begin(), above.end());
}

// The one Touch object is made on first use, reused for every touch and released by the
// destructor. Moves, ends and cancels that arrive while no touch is active are dropped.
void EventDispatcher::dispatchTouchEvent(EventTouch::EventCode code, const Vec2& designLocation)
{
    if (!_touch) {
        _touch = new Touch();
    }
    if (code == EventTouch::EventCode::BEGAN) {
        if (_touchActive) {
            // The previous touch never ended (its end was dropped): whoever
            // still holds it is told it was cancelled.
            EventTouch cancel;
            cancel.setEventCode(EventTouch::EventCode::CANCELLED);
            cancel.setTouches({_touch});
            dispatchTouch(&cancel);
            resetTouchState();
        }
        // The single touch always carries id 0.
        _touch->setTouchInfo(0, designLocation);
        _touchActive = true;
    } else {
        if (!_touchActive) {
            return;
        }
        _touch->moveTo(designLocation);
    }
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({_touch});
    dispatchTouch(&event);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // A claim ends with the touch, whether or not anyone took the end.
        resetTouchState();
    }
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event) {
        return;
    }
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouch(static_cast<EventTouch*>(event));
    }
}

// Only the first touch of the event is delivered. The listeners in the snapshot and the touch are
// retained so that a callback that removes a listener (unregister releases it) cannot free it
// while the loop still holds it. _inDispatch is saved and restored so that a nested dispatch
// leaves the outer value in place.
void EventDispatcher::dispatchTouch(EventTouch* event)
{
    if (event->getTouches().empty()) {
        return;
    }
    Touch* touch = event->getTouches().front();
    std::vector<EventListener*> ordered;
    collectOrdered(ordered);
    for (EventListener* listener : ordered) {
        listener->retain();
    }
    touch->retain();
    const bool wasInDispatch = _inDispatch;
    _inDispatch = true;

    const EventTouch::EventCode code = event->getEventCode();
    for (EventListener* base : ordered) {
        // Removed, disabled or off-stage listeners (also those removed by an
        // earlier listener of this very event) get nothing.
        if (!base->isRegistered() || !base->isEnabled() || base->isPaused()) {
            continue;
        }
        // A transition keeps touches from the scenes, not from the views over them.
        if (!_isEnabled && !isOverScenes(base)) {
            continue;
        }
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        event->setCurrentTarget(listener->getAssociatedNode());
        bool swallow = false;
        if (code == EventTouch::EventCode::BEGAN) {
            // A listener with no onTouchBegan counts as not claiming. A claim is recorded only if
            // the listener is still registered after its own callback, since the callback may have
            // removed it.
            bool claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
            if (claimed && listener->isRegistered()) {
                listener->setClaimedTouch(true);
                swallow = listener->isSwallowTouches();
            }
        } else {
            // Example: listeners A over B, both claiming without swallowing, both get every move;
            // had A swallowed, B would never have seen the begin and so would hold no claim.
            if (!listener->hasClaimedTouch()) {
                continue;
            }
            swallow = listener->isSwallowTouches();
            if (code == EventTouch::EventCode::MOVED) {
                if (listener->onTouchMoved) {
                    listener->onTouchMoved(touch, event);
                }
            } else if (code == EventTouch::EventCode::ENDED) {
                // The claim is dropped before onTouchEnded runs, so the listener no longer holds
                // the touch during its own callback.
                listener->setClaimedTouch(false);
                if (listener->onTouchEnded) {
                    listener->onTouchEnded(touch, event);
                }
            } else {
                listener->setClaimedTouch(false);
                if (listener->onTouchCancelled) {
                    listener->onTouchCancelled(touch, event);
                }
            }
        }
        // A stop requested by any callback ends the walk for this event only, because each
        // dispatch builds a new event.
        if (swallow || event->isStopped()) {
            break;
        }
    }
    event->setCurrentTarget(nullptr);

    _inDispatch = wasInDispatch;
    touch->release();
    // A listener removed during the dispatch may be destroyed by this release.
    for (EventListener* listener : ordered) {
        listener->release();
    }
}

}  // namespace cocos2d
