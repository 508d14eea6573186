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
    return MoveBy::create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
    _drift = Vec2::ZERO;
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
    _drift += _target->getPosition() - _previousPosition;
    Vec2 position = positionAt(t);
    if (_drift != Vec2::ZERO) {
        position += _drift;
    }
    _target->setPosition(position);
    _previousPosition = position;
}

}  // namespace cocos2d
