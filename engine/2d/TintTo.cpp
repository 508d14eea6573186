/*
 * Changes a node's colour to a given one over a duration. startWithTarget records the colour at
 * start. update blends each channel from that colour to the target at progress t and converts it
 * back to a byte with toByte.
 */
#include "2d/TintTo.h"

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    TintTo* action = new TintTo();
    action->initWithDuration(duration, color);
    action->autorelease();
    return action;
}

bool TintTo::initWithDuration(float duration, const Color3B& color)
{
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

TintTo* TintTo::clone() const
{
    return TintTo::create(_duration, _to);
}

TintTo* TintTo::reverse() const
{
    // A null reverse makes the reverse of any Sequence or Spawn holding this action null too.
    log("TintTo: has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (_target) {
        // Channels blend separately; red going from 0 to 200 at t 0.5 is 100.
        _target->setColor(Color3B(toByte(lerp(_from.r, _to.r, t)), toByte(lerp(_from.g, _to.g, t)),
                                  toByte(lerp(_from.b, _to.b, t))));
    }
}

}  // namespace cocos2d
