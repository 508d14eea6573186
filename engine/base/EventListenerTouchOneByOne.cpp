/*
 * Creates, checks and copies one-by-one touch listeners; create returns an autoreleased listener,
 * or null when allocation fails, and clone builds its copy through create.
 */
#include "base/EventListenerTouchOneByOne.h"

#include <new>

#include "base/ccLog.h"

namespace cocos2d {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) {
        listener->autorelease();
    }
    return listener;
}

bool EventListenerTouchOneByOne::checkAvailable()
{
    // Both add calls refuse a listener that fails this check, because a touch can only be claimed
    // through onTouchBegan.
    if (!onTouchBegan) {
        log("EventListenerTouchOneByOne: onTouchBegan is required");
        return false;
    }
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* copy = create();
    if (copy) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        // The copy gets the callbacks and the swallow flag only; it starts unregistered, unpaused
        // and with no node, priority or claim.
        copy->_swallowTouches = _swallowTouches;
    }
    return copy;
}

}  // namespace cocos2d
