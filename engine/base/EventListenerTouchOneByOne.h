#pragma once

#include <functional>

#include "base/EventListener.h"

namespace cocos2d {

class Event;
class Touch;

// Touches one at a time. onTouchBegan returning true claims the touch: the
// listener alone then gets its moves and its end. A swallowing listener that
// claims a touch hides it from the listeners below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    typedef std::function<bool(Touch*, Event*)> ccTouchBeganCallback;
    typedef std::function<void(Touch*, Event*)> ccTouchCallback;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    ccTouchBeganCallback onTouchBegan;
    ccTouchCallback onTouchMoved;
    ccTouchCallback onTouchEnded;
    ccTouchCallback onTouchCancelled;

    // Set by the dispatcher while this listener holds the current touch.
    bool hasClaimedTouch() const { return _claimed; }
    void setClaimedTouch(bool claimed) { _claimed = claimed; }

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    bool _swallowTouches = false;
    bool _claimed = false;
};

}  // namespace cocos2d
