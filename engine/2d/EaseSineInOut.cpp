/*
 * Eases an inner interval action along half a cosine wave. reverse keeps this curve around the
 * reversed inner action, because the curve is point-symmetric about its middle.
 */
#include "2d/EaseSineInOut.h"

#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265f;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    if (!action) {
        log("EaseSineInOut: no action to ease");
        return nullptr;
    }
    EaseSineInOut* ease = new EaseSineInOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineInOut* EaseSineInOut::clone() const
{
    return EaseSineInOut::create(_inner->clone());
}

ActionEase* EaseSineInOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseSineInOut: the eased action has no reverse");
        return nullptr;
    }
    return EaseSineInOut::create(back);
}

float EaseSineInOut::easeTime(float t) const
{
    // Example: t = 0 gives 0, t = 0.5 gives 0.5, and t = 1 gives −0.5 × (−1 − 1) = 1.
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

}  // namespace cocos2d
