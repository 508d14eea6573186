/*
 * Eases an inner interval action with a power curve on each half of the run. reverse keeps the
 * same rate around the reversed inner action.
 */
#include "2d/EaseInOut.h"

#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    if (!action) {
        log("EaseInOut: no action to ease");
        return nullptr;
    }
    EaseInOut* ease = new EaseInOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseInOut* EaseInOut::clone() const
{
    return EaseInOut::create(_inner->clone(), _rate);
}

ActionEase* EaseInOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseInOut: the eased action has no reverse");
        return nullptr;
    }
    return EaseInOut::create(back, _rate);
}

float EaseInOut::easeTime(float t) const
{
    float doubled = t * 2.0f;
    // The first half maps the power of the doubled time into [0, 0.5], and the second half mirrors
    // it. With rate 2: t = 0.25 gives 0.5 × 0.25 = 0.125, and t = 0.75 gives 1 − 0.5 × 0.25 =
    // 0.875.
    if (doubled < 1.0f) {
        return 0.5f * std::pow(doubled, _rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - doubled, _rate);
}

}  // namespace cocos2d
