/*
 * Turns a node by a fixed angle over the action's duration. startWithTarget records the node's
 * rotation at that moment. Each update then sets the rotation by lerp from that start to start
 * plus the delta at progress t, so the turn is relative to wherever the node was.
 */
#include "2d/RotateBy.h"

#include "2d/Node.h"

namespace cocos2d {

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    RotateBy* action = new RotateBy();
    action->initWithDuration(duration, deltaAngle);
    action->autorelease();
    return action;
}

bool RotateBy::initWithDuration(float duration, float deltaAngle)
{
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const
{
    return RotateBy::create(_duration, _deltaAngle);
}

RotateBy* RotateBy::reverse() const
{
    // Negating the delta turns back by the same amount over the same time; 90 becomes -90.
    return RotateBy::create(_duration, -_deltaAngle);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
}

void RotateBy::update(float t)
{
    if (_target) {
        _target->setRotation(lerp(_startAngle, _startAngle + _deltaAngle, t));
    }
}

}  // namespace cocos2d
