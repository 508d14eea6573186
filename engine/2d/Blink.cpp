/*
 * Toggles a node's visibility over an interval and returns it to the value it had at start.
 * startWithTarget records that value. update splits progress into one equal slice per blink. The
 * final update and stop both put the recorded value back.
 */
#include "2d/Blink.h"

#include <cmath>

#include "2d/Node.h"

namespace cocos2d {

Blink* Blink::create(float duration, int blinks)
{
    Blink* action = new Blink();
    action->initWithDuration(duration, blinks);
    action->autorelease();
    return action;
}

bool Blink::initWithDuration(float duration, int blinks)
{
    ActionInterval::initWithDuration(duration);
    // Counts of zero or less become 1, which also keeps the slice in update from dividing by zero.
    _times = blinks > 0 ? blinks : 1;
    return true;
}

Blink* Blink::clone() const
{
    return Blink::create(_duration, _times);
}

Blink* Blink::reverse() const
{
    return clone();
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    if (!_target) {
        return;
    }
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Example: 2 blinks give slices of 0.5. t = 0.1 is 0.1 into its slice, below 0.25, so hidden;
    // t = 0.3 is above 0.25, so shown.
    float slice = 1.0f / static_cast<float>(_times);
    float within = std::fmod(t, slice);
    _target->setVisible(within > slice / 2.0f);
}

void Blink::stop()
{
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

}  // namespace cocos2d
