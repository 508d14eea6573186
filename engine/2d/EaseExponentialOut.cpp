/*
 * Eases an inner interval action with an exponential-out curve. reverse wraps the reversed inner
 * action in the same curve, and returns nullptr if the inner action has none.
 */
#include "2d/EaseExponentialOut.h"

#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action)
{
    if (!action) {
        log("EaseExponentialOut: no action to ease");
        return nullptr;
    }
    EaseExponentialOut* ease = new EaseExponentialOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseExponentialOut* EaseExponentialOut::clone() const
{
    return EaseExponentialOut::create(_inner->clone());
}

ActionEase* EaseExponentialOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseExponentialOut: the eased action has no reverse");
        return nullptr;
    }
    return EaseExponentialOut::create(back);
}

float EaseExponentialOut::easeTime(float t) const
{
    // Never quite reaches 1: t = 1 gives 1 − 2^−10 ≈ 0.999, and t = 0.1 gives 0.5.
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

}  // namespace cocos2d
