/*
 * Scales a node to absolute X and Y scales over a duration. startWithTarget records the node's
 * current scales. update sets each axis by lerp from start to end at progress t. ScaleBy derives
 * from this class and only changes how the end scales are set.
 */
#include "2d/ScaleTo.h"

#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    // One value applies to both axes.
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    ActionInterval::initWithDuration(duration);
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const
{
    return ScaleTo::create(_duration, _endScaleX, _endScaleY);
}

ScaleTo* ScaleTo::reverse() const
{
    // A null reverse makes the reverse of any Sequence or Spawn holding this action null as well.
    log("ScaleTo: has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The start is read when the action begins, not at creation, so the scale runs from wherever
    // the node is then.
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!_target) {
        return;
    }
    _target->setScaleX(lerp(_startScaleX, _endScaleX, t));
    _target->setScaleY(lerp(_startScaleY, _endScaleY, t));
}

}  // namespace cocos2d
