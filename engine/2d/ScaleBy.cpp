/*
 * Scales a node by factors relative to its scale at start, reusing ScaleTo's update.
 * startWithTarget turns the factors into end scales, and ScaleTo::update moves toward them.
 */
#include "2d/ScaleBy.h"

#include "2d/Node.h"

namespace cocos2d {

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    ScaleBy* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    // The factors are kept apart from the end scales because startWithTarget overwrites the end
    // scales on every start.
    action->_factorX = scaleX;
    action->_factorY = scaleY;
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const
{
    return ScaleBy::create(_duration, _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const
{
    return ScaleBy::create(_duration, 1.0f / _factorX, 1.0f / _factorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // For example, a start scale of 1.5 with factor 2 ends at 3.
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

}  // namespace cocos2d
