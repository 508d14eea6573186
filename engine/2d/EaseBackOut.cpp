/*
 * Eases an inner interval action with a back-out curve. reverse reverses the inner action and
 * wraps it in EaseBackIn. If the inner action has no reverse it returns nullptr.
 */
#include "2d/EaseBackOut.h"

#include "2d/EaseBackIn.h"
#include "base/ccLog.h"

namespace cocos2d {

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    if (!action) {
        log("EaseBackOut: no action to ease");
        return nullptr;
    }
    EaseBackOut* ease = new EaseBackOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseBackOut* EaseBackOut::clone() const
{
    return EaseBackOut::create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseBackOut: the eased action has no reverse");
        return nullptr;
    }
    return EaseBackIn::create(back);
}

float EaseBackOut::easeTime(float t) const
{
    const float overshoot = 1.70158f;
    const float u = t - 1.0f;
    // Example: t = 0 gives u = −1, so 1 × (−2.70158 + 1.70158) + 1 = 0. t = 0.5 gives u = −0.5, so
    // 0.25 × (−1.35079 + 1.70158) + 1 ≈ 1.088.
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace cocos2d
