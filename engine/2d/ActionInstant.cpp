/*
 * Instant actions apply their end state (t = 1) on their first step, and isDone always reports
 * true.
 */
#include "2d/ActionInstant.h"

namespace cocos2d {

bool ActionInstant::isDone() const
{
    return true;
}

void ActionInstant::step(float)
{
    update(1.0f);
}

}  // namespace cocos2d
