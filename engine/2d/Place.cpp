/*
 * Instant action that sets its target's position to a stored point; clone and reverse both return
 * a new Place at that point.
 */
#include "2d/Place.h"

#include "2d/Node.h"

namespace cocos2d {

Place* Place::create(const Vec2& position)
{
    Place* action = new Place();
    action->_position = position;
    action->autorelease();
    return action;
}

Place* Place::clone() const
{
    return Place::create(_position);
}

Place* Place::reverse() const
{
    return clone();
}

void Place::update(float)
{
    if (_target) {
        _target->setPosition(_position);
    }
}

}  // namespace cocos2d
