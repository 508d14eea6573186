#include "2d/RotateTo.h"

#include <cmath>

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

RotateTo* RotateTo::create(float duration, float degrees)
{
    RotateTo* action = new RotateTo();
    action->initWithDuration(duration, degrees);
    action->autorelease();
    return action;
}

bool RotateTo::initWithDuration(float duration, float degrees)
{
    ActionInterval::initWithDuration(duration);
    _destination = degrees;
    return true;
}

RotateTo* RotateTo::clone() const
{
    return RotateTo::create(_duration, _destination);
}

RotateTo* RotateTo::reverse() const
{
    log("RotateTo: has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startAngle = std::fmod(target->getRotation(), 360.0f);
    float turn = std::fmod(_destination - _startAngle, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    _endAngle = _startAngle + turn;
    // Land on the angle asked for when that is where the turn ends anyway.
    if (std::fabs(_endAngle - _destination) < 1e-3f) {
        _endAngle = _destination;
    }
}

void RotateTo::update(float t)
{
    if (_target) {
        _target->setRotation(lerp(_startAngle, _endAngle, t));
    }
}

}  // namespace cocos2d
