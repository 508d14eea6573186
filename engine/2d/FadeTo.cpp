/*
 * Fades a node from the opacity it has at start to a fixed byte value. startWithTarget captures
 * the starting opacity, update interpolates toward the target value, and reverse gives nothing
 * back.
 */
#include "2d/FadeTo.h"

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return FadeTo::create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
    log("FadeTo: has no reverse");
    // Callers get nullptr along with a log line.
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at each start, so every run fades from the node's opacity at that moment.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target) {
        // Example: a fade from 200 to 100 at t = 0.25 gives 175.
        _target->setOpacity(toByte(lerp(_fromOpacity, _toOpacity, t)));
    }
}

}  // namespace cocos2d
