/*
 * Eases an inner interval action by raising progress to the stored rate. reverse reverses the
 * inner action and uses the reciprocal rate.
 */
#include "2d/EaseIn.h"

#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    if (!action) {
        log("EaseIn: no action to ease");
        return nullptr;
    }
    EaseIn* ease = new EaseIn();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn* EaseIn::clone() const
{
    return EaseIn::create(_inner->clone(), _rate);
}

ActionEase* EaseIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseIn: the eased action has no reverse");
        return nullptr;
    }
    // The reciprocal rate undoes the curve's shape; for example, rate 2 becomes 0.5.
    return EaseIn::create(back, 1.0f / _rate);
}

float EaseIn::easeTime(float t) const
{
    // Example: rate 2 at t = 0.5 gives 0.25.
    return std::pow(t, _rate);
}

}  // namespace cocos2d
