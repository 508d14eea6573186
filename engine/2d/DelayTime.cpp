/*
 * A do-nothing interval action. Its clone and its reverse are both fresh delays of the same
 * length.
 */
#include "2d/DelayTime.h"

namespace cocos2d {

DelayTime* DelayTime::create(float duration)
{
    DelayTime* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const
{
    return DelayTime::create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return DelayTime::create(_duration);
}

// Left empty: only the time that passes matters.
void DelayTime::update(float)
{
}

}  // namespace cocos2d
