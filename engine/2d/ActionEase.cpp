/*
 * Wraps an inner interval action over the same duration, starting and stopping it with the wrapper
 * and passing it eased progress, with the ends 0 and 1 passed through untouched.
 */
#include "2d/ActionEase.h"

namespace cocos2d {

bool ActionEase::initWithAction(ActionInterval* action)
{
    // Retained before the old one is released, so re-initialising with the same action does not
    // free it.
    action->retain();
    CC_SAFE_RELEASE(_inner);
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase()
{
    CC_SAFE_RELEASE(_inner);
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    if (_inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    if (t == 0.0f || t == 1.0f) {
        _inner->update(t);
    } else {
        _inner->update(easeTime(t));
    }
}

}  // namespace cocos2d
