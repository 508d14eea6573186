/*
 * Loops an interval action without end: its own duration is zero and isDone is always false, so
 * only stop ends it. step advances the inner action and, whenever a run finishes, stops it,
 * restarts it on the same target and carries the time past the run's end into the new run.
 */
#include "2d/RepeatForever.h"

#include "base/ccLog.h"

namespace cocos2d {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    RepeatForever* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    action->retain();
    CC_SAFE_RELEASE(_inner);
    _inner = action;
    return ActionInterval::initWithDuration(0.0f);
}

RepeatForever::~RepeatForever()
{
    CC_SAFE_RELEASE(_inner);
}

RepeatForever* RepeatForever::clone() const
{
    return RepeatForever::create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = _inner->reverse();
    if (!back) {
        log("RepeatForever: the repeated action has no reverse");
        return nullptr;
    }
    return RepeatForever::create(back);
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    if (!_target) {
        return;
    }
    _inner->step(dt);
    while (_target && _inner->isDone()) {
        // Example: a 1 s run at 1.2 s elapsed leaves 0.2 s for the next run.
        const float over = _inner->getElapsed() - _inner->getDuration();
        if (_inner->getTarget()) {
            _inner->stop();
        }
        // Stopping the inner run may also have stopped this action.
        if (!_target) {
            return;
        }
        _inner->startWithTarget(_target);
        // A run of no length acts once a frame, not endlessly within one.
        if (!_target || _inner->getDuration() <= kTimeTolerance) {
            return;
        }
        _inner->step(0.0f);
        if (_target && over > 0.0f) {
            _inner->step(over);
        }
    }
}

void RepeatForever::stop()
{
    // The inner action is stopped only if it still has a target.
    if (_inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

bool RepeatForever::isDone() const
{
    return false;
}

}  // namespace cocos2d
