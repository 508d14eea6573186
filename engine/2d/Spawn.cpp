/*
 * Runs actions in parallel. initWithActions takes the longest duration as the spawn's own.
 * startWithTarget clears the _ended flags and starts every child at once. update maps sequence
 * time onto each unfinished child, ending shorter ones at their own length and the longest at t 1.
 * stop halts any child not yet ended.
 */
#include "2d/Spawn.h"

#include <algorithm>

#include "2d/ActionList.h"
#include "base/ccLog.h"

namespace cocos2d {

Spawn* Spawn::create(FiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    Spawn* spawn = createWithVariableList(action1, args);
    va_end(args);
    return spawn;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
    return create(actionListFromArgs(action1, args));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    Spawn* spawn = new Spawn();
    spawn->initWithActions(actions);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    return create(actionListOfTwo(one, two));
}

bool Spawn::initWithActions(const Vector<FiniteTimeAction*>& actions)
{
    _actions = actions;
    float longest = 0.0f;
    for (FiniteTimeAction* action : _actions) {
        // An empty list gives duration 0; durations 2 and 3 give 3.
        longest = std::max(longest, action->getDuration());
    }
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    return create(actionListCloned(_actions));
}

Spawn* Spawn::reverse() const
{
    Vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            log("Spawn: an action in it has no reverse");
            return nullptr;
        }
        reversed.pushBack(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _ended.assign(static_cast<size_t>(_actions.size()), false);
    for (FiniteTimeAction* action : _actions) {
        // Starting a child can clear the spawn's target; the remaining children are then not
        // started.
        if (!_target) {
            return;
        }
        action->startWithTarget(target);
    }
}

void Spawn::update(float t)
{
    const double time = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _ended.size() && _target; ++i) {
        if (_ended[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions.at(static_cast<ssize_t>(i));
        const double length = action->getDuration();
        // The longest ones end with the spawn; shorter ones at their own time.
        const bool shorter = length + kTimeTolerance < _duration;
        // For example, with duration 3, a child of length 2 ends once time reaches its length: t
        // 0.667 gives 2.001. The tolerance absorbs float drift just below it.
        const bool ended = shorter ? time + kTimeTolerance >= length : t == 1.0f;
        if (!ended) {
            // A child's progress is sequence time over its own length, so time 1 with length 2
            // gives 0.5.
            action->update(length > 0.0 ? static_cast<float>(time / length) : 1.0f);
            continue;
        }
        action->update(1.0f);
        // The flag keeps an ended child from further updates and from a second stop.
        _ended[i] = true;
        if (_target && action->getTarget()) {
            action->stop();
        }
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < _ended.size(); ++i) {
        FiniteTimeAction* action = _actions.at(static_cast<ssize_t>(i));
        // Children that ended in update were already stopped there, so they are skipped.
        if (!_ended[i] && action->getTarget()) {
            _ended[i] = true;
            action->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace cocos2d
