/*
 * Stores the rate before handing the inner action to ActionEase.
 */
#include "2d/EaseRateAction.h"

namespace cocos2d {

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    _rate = rate;
    return ActionEase::initWithAction(action);
}

}  // namespace cocos2d
