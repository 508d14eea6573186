/*
 * Eases an inner interval action with a back-in curve. reverse reverses the inner action and wraps
 * it in EaseBackOut. If the inner action has no reverse it returns nullptr.
 */
#include "2d/EaseBackIn.h"

#include "2d/EaseBackOut.h"
#include "base/ccLog.h"

namespace cocos2d {

EaseBackIn* EaseBackIn::create(ActionInterval* action)
{
    if (!action) {
        log("EaseBackIn: no action to ease");
        return nullptr;
    }
    EaseBackIn* ease = new EaseBackIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseBackIn* EaseBackIn::clone() const
{
    return EaseBackIn::create(_inner->clone());
}

ActionEase* EaseBackIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseBackIn: the eased action has no reverse");
        return nullptr;
    }
    return EaseBackOut::create(back);
}

float EaseBackIn::easeTime(float t) const
{
    const float overshoot = 1.70158f;
    // Dips below 0 early on and reaches exactly 1 at t = 1. Example: t = 0.5 gives 0.25 × (2.70158
    // × 0.5 − 1.70158) ≈ −0.088.
    return t * t * ((overshoot + 1.0f) * t - overshoot);
}

}  // namespace cocos2d
