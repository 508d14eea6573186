/*
 * Absolute move built on MoveBy. At start it turns the end position into an offset from wherever
 * the node is then, and from that point on it steps and stacks exactly like MoveBy. The final step
 * lands on the stored end point itself.
 */
#include "2d/MoveTo.h"

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const
{
    // The clone copies the end point; its offset is worked out again when it starts.
    return MoveTo::create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const
{
    log("MoveTo: has no reverse");
    // Callers get null here, not an action.
    return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Runs after MoveBy's start so that both use the position the node has now. For example, from
    // (10,10) to (40,0) the delta is (30,-10).
    _delta = _endPosition - target->getPosition();
}

Vec2 MoveTo::positionAt(float t) const
{
    // The end exactly, not start + (end - start) with its rounding.
    return t == 1.0f ? _endPosition : MoveBy::positionAt(t);
}

}  // namespace cocos2d
