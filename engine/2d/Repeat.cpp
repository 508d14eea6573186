/*
 * Runs a finite action a set number of times within one combined duration. update turns overall
 * progress into a count of due runs, finishes each with update(1), stop and a restart, then gives
 * the current run its fractional progress; _completed counts finished runs and is reset on every
 * start.
 */
#include "2d/Repeat.h"

#include <algorithm>
#include <cmath>

#include "base/ccLog.h"

namespace cocos2d {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    Repeat* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    // Retain before release, so passing the same action again keeps it alive.
    action->retain();
    CC_SAFE_RELEASE(_inner);
    _inner = action;
    _times = times;
    // Example: a 0.5 s action run three times lasts 1.5 s.
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat()
{
    CC_SAFE_RELEASE(_inner);
}

Repeat* Repeat::clone() const
{
    return Repeat::create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = _inner->reverse();
    if (!back) {
        log("Repeat: the repeated action has no reverse");
        return nullptr;
    }
    return Repeat::create(back, _times);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) {
        _inner->startWithTarget(target);
    }
}

void Repeat::update(float t)
{
    const double length = _inner->getDuration();
    const double time = static_cast<double>(t) * _duration;
    unsigned int due = _times;
    if (t < 1.0f && length > 0.0) {
        // Example: duration 1.5, length 0.5 and t 0.5 give time 0.75, one run due, and progress
        // 0.5 into the second run.
        due = std::min(_times, static_cast<unsigned int>(std::floor((time + kTimeTolerance) / length)));
    }
    while (_target && _completed < due) {
        _inner->update(1.0f);
        if (!_target) {
            return;
        }
        if (_inner->getTarget()) {
            _inner->stop();
        }
        if (++_completed < _times) {
            _inner->startWithTarget(_target);
        }
    }
    if (_target && _completed < _times) {
        _inner->update(length > 0.0 ? static_cast<float>((time - _completed * length) / length) : 0.0f);
    }
}

void Repeat::stop()
{
    // After the last run the inner action was already stopped in update.
    if (_completed < _times && _inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

}  // namespace cocos2d
