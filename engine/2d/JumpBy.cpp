/*
 * Moves a node along a hopping path. startWithTarget records the start position and starts the
 * stacking helper. Each update asks positionAt where the jump alone would be at t, and lets the
 * helper combine that with the node's current position.
 */
#include "2d/JumpBy.h"

#include <cmath>

#include "2d/Node.h"

namespace cocos2d {

JumpBy* JumpBy::create(float duration, const Vec2& deltaPosition, float height, int jumps)
{
    JumpBy* action = new JumpBy();
    action->initWithDuration(duration, deltaPosition, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps)
{
    ActionInterval::initWithDuration(duration);
    _delta = deltaPosition;
    _height = height;
    // A zero or negative count becomes a single hop.
    _jumps = jumps > 0 ? jumps : 1;
    return true;
}

JumpBy* JumpBy::clone() const
{
    return JumpBy::create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _stacking.start(_startPosition);
}

Vec2 JumpBy::positionAt(float t) const
{
    if (t == 1.0f) {
        return _startPosition + _delta;
    }
    // hop is the progress through the current hop and lift is a parabola over it: with 2 jumps at
    // t = 0.25, hop is 0.5 and lift equals the full height; at t = 0.5, hop is 0 and lift is 0.
    float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    float lift = _height * 4.0f * hop * (1.0f - hop);
    return Vec2(_startPosition.x + _delta.x * t, _startPosition.y + _delta.y * t + lift);
}

void JumpBy::update(float t)
{
    if (!_target) {
        return;
    }
    _target->setPosition(_stacking.place(_target->getPosition(), positionAt(t)));
}

}  // namespace cocos2d
