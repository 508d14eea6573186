/*
 * Turns JumpBy into a jump to a fixed place by computing the offset from the node's position when
 * the action starts.
 */
#include "2d/JumpTo.h"

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    JumpTo* action = new JumpTo();
    action->initWithDuration(duration, Vec2::ZERO, height, jumps);
    action->_endPosition = position;
    action->autorelease();
    return action;
}

JumpTo* JumpTo::clone() const
{
    return JumpTo::create(_duration, _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const
{
    log("JumpTo: has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Set after JumpBy's start, which leaves _delta as it is; create passes a zero delta for
    // exactly this reason.
    _delta = _endPosition - target->getPosition();
}

Vec2 JumpTo::positionAt(float t) const
{
    return t == 1.0f ? _endPosition : JumpBy::positionAt(t);
}

}  // namespace cocos2d
