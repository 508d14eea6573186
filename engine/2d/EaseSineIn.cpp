/*
 * Eases an inner interval action along a quarter cosine. reverse reverses the inner action and
 * wraps it in EaseSineOut, or returns nullptr if the inner action has no reverse.
 */
#include "2d/EaseSineIn.h"

#include <cmath>

#include "2d/EaseSineOut.h"
#include "base/ccLog.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265f;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    if (!action) {
        log("EaseSineIn: no action to ease");
        return nullptr;
    }
    EaseSineIn* ease = new EaseSineIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineIn* EaseSineIn::clone() const
{
    return EaseSineIn::create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("EaseSineIn: the eased action has no reverse");
        return nullptr;
    }
    return EaseSineOut::create(back);
}

float EaseSineIn::easeTime(float t) const
{
    // Example: t = 0 gives 0, t = 0.5 gives about 0.293, and t = 1 gives 1 − cos(π/2) = 1.
    return 1.0f - std::cos(t * kPi / 2.0f);
}

}  // namespace cocos2d
