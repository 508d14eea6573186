/*
 * Eases an inner interval action by raising progress to one over the stored rate. reverse reverses
 * the inner action and uses the reciprocal rate.
 */
#include "2d/EaseOut.h"

#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    if (!action) {
        log("EaseOut: no action to ease");
        return nullptr;
    }
    EaseOut* ease = new EaseOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseOut* EaseOut::clone() const
{
    return EaseOut::create(_inner->clone(), _rate);
}

ActionEase* EaseOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseOut: the eased action has no reverse");
        return nullptr;
    }
    // Example: rate 2 becomes 0.5 in the reversed ease.
    return EaseOut::create(back, 1.0f / _rate);
}

float EaseOut::easeTime(float t) const
{
    // Example: rate 2 at t = 0.25 gives 0.5.
    return std::pow(t, 1.0f / _rate);
}

}  // namespace cocos2d
