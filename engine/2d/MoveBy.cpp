/*
 * Relative move action. startWithTarget records the start position and resets the stacking state.
 * Each update computes start + delta*t and lets MoveStacking add whatever else moved the node
 * since the move began.
 */
#include "2d/MoveBy.h"

#include "2d/Node.h"

namespace cocos2d {

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition)
{
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration, deltaPosition);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition)
{
    ActionInterval::initWithDuration(duration);
    _delta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const
{
    // The clone gets the same duration and delta and starts from wherever its own target is.
    return MoveBy::create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    // Reverse moves by the negated offset, for example (10,-4) becomes (-10,4).
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    // The stacking state restarts with every run, so drift from an earlier run is not carried
    // over.
    _stacking.start(_startPosition);
}

Vec2 MoveBy::positionAt(float t) const
{
    return _startPosition + _delta * t;
}

void MoveBy::update(float t)
{
    if (!_target) {
        return;
    }
    // Passes the node's current position so that changes made by others since the last step are
    // added on top.
    _target->setPosition(_stacking.place(_target->getPosition(), positionAt(t)));
}

}  // namespace cocos2d
