/*
 * Rotates a node to an absolute angle by the shorter way round. startWithTarget records the
 * current rotation and the signed difference to the destination, reduced to one turn. update moves
 * along that difference, and the final frame sets the requested angle exactly.
 */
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
    _startAngle = target->getRotation();
    // std::remainder by 360 keeps the turn within [-180, 180]. For example, start 350 and
    // destination 10 give -340, which reduces to 20, so the node turns +20 instead of -340.
    _turn = std::remainder(_destination - _startAngle, 360.0f);
}

void RotateTo::update(float t)
{
    // start + turn is the destination give or take whole turns: end on the
    // angle as asked.
    if (_target) {
        _target->setRotation(t == 1.0f ? _destination : _startAngle + _turn * t);
    }
}

}  // namespace cocos2d
