/*
 * Tracks the elapsed time of an interval action and turns each step's dt into the progress t that
 * update receives.
 */
#include "2d/ActionInterval.h"

#include <algorithm>

namespace cocos2d {

bool ActionInterval::initWithDuration(float duration)
{
    _duration = std::max(0.0f, duration);
    _elapsed = 0.0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const
{
    return !_firstTick && _elapsed + kTimeTolerance >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0;
    } else {
        _elapsed += dt;
    }
    float t = 1.0f;
    // Near the end, or for a zero duration, t stays exactly 1. For example, the steps of a 1 s
    // action summing to a hair under 1 still finish, and no division by zero occurs.
    if (_elapsed + kTimeTolerance < _duration) {
        t = static_cast<float>(std::max(0.0, _elapsed / _duration));
    }
    update(t);
}

}  // namespace cocos2d
