/*
 * Eases an inner interval action along a quarter sine. reverse reverses the inner action and wraps
 * it in EaseSineIn, or returns nullptr if the inner action has no reverse.
 */
#include "2d/EaseSineOut.h"

#include <cmath>

#include "2d/EaseSineIn.h"
#include "base/ccLog.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265f;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    if (!action) {
        log("EaseSineOut: no action to ease");
        return nullptr;
    }
    EaseSineOut* ease = new EaseSineOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineOut* EaseSineOut::clone() const
{
    return EaseSineOut::create(_inner->clone());
}

ActionEase* EaseSineOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseSineOut: the eased action has no reverse");
        return nullptr;
    }
    return EaseSineIn::create(back);
}

float EaseSineOut::easeTime(float t) const
{
    // Example: t = 0.5 gives sin(π/4) ≈ 0.707, and t = 1 gives 1.
    return std::sin(t * kPi / 2.0f);
}

}  // namespace cocos2d
