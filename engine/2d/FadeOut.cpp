/*
 * Drives the target's opacity from 255 down to 0 along progress. reverse is a FadeIn of the same
 * length.
 */
#include "2d/FadeOut.h"

#include "2d/FadeIn.h"
#include "2d/Node.h"

namespace cocos2d {

FadeOut* FadeOut::create(float duration)
{
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const
{
    return FadeOut::create(_duration);
}

ActionInterval* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

void FadeOut::update(float t)
{
    if (_target) {
        // Example: t = 0.25 gives 191.25 before toByte turns it into a byte.
        _target->setOpacity(toByte(lerp(255.0f, 0.0f, t)));
    }
}

}  // namespace cocos2d
