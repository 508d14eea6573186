/*
 * Instant action that detaches its target from its parent, handing the stored cleanup flag to
 * removeFromParentAndCleanup; reverse returns a copy.
 */
#include "2d/RemoveSelf.h"

#include "2d/Node.h"

namespace cocos2d {

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp)
{
    RemoveSelf* action = new RemoveSelf();
    action->_isNeedCleanUp = isNeedCleanUp;
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const
{
    return RemoveSelf::create(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::reverse() const
{
    return clone();
}

void RemoveSelf::update(float)
{
    // Without a target, update does nothing.
    if (_target) {
        _target->removeFromParentAndCleanup(_isNeedCleanUp);
    }
}

}  // namespace cocos2d
