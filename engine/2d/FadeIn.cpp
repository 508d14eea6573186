/*
 * Drives the target's opacity from 0 up to 255 along progress. reverse is a FadeOut of the same
 * length.
 */
#include "2d/FadeIn.h"

#include "2d/FadeOut.h"
#include "2d/Node.h"

namespace cocos2d {

FadeIn* FadeIn::create(float duration)
{
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const
{
    return FadeIn::create(_duration);
}

ActionInterval* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

void FadeIn::update(float t)
{
    if (_target) {
        // The start is always 0, not the node's own opacity. Example: t = 0.5 gives 127.5 before
        // toByte turns it into a byte.
        _target->setOpacity(toByte(lerp(0.0f, 255.0f, t)));
    }
}

}  // namespace cocos2d
