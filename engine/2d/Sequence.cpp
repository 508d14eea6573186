/*
 * Chains actions end to end. initWithActions stores each action's start time as a running sum of
 * durations, and the total becomes the sequence's duration. update converts t to sequence time,
 * finishes every action whose window has passed (update 1, then stop), starts the next one lazily,
 * and gives the current one its local progress. _current and _currentStarted carry the running
 * action between calls, and stop ends only that one.
 */
#include "2d/Sequence.h"

#include "2d/ActionList.h"
#include "base/ccLog.h"

namespace cocos2d {

Sequence* Sequence::create(FiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    Sequence* sequence = createWithVariableList(action1, args);
    va_end(args);
    return sequence;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
    return create(actionListFromArgs(action1, args));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    Sequence* sequence = new Sequence();
    sequence->initWithActions(actions);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    return create(actionListOfTwo(one, two));
}

bool Sequence::initWithActions(const Vector<FiniteTimeAction*>& actions)
{
    _actions = actions;
    _starts.clear();
    // Start times are summed in double. For example, durations 1, 0 and 2 give starts 0, 1 and 1
    // and a total of 3.
    double total = 0.0;
    for (FiniteTimeAction* action : _actions) {
        _starts.push_back(total);
        total += action->getDuration();
    }
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const
{
    return create(actionListCloned(_actions));
}

Sequence* Sequence::reverse() const
{
    Vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.data().rbegin(); it != _actions.data().rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            log("Sequence: an action in it has no reverse");
            return nullptr;
        }
        reversed.pushBack(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
    // The first action fixes its start values now, as if run on its own.
    if (!_actions.empty()) {
        _currentStarted = true;
        _actions.at(0)->startWithTarget(target);
    }
}

void Sequence::update(float t)
{
    const size_t count = static_cast<size_t>(_actions.size());
    // Sequence time: t 0.5 of a 3-second sequence is 1.5.
    const double time = static_cast<double>(t) * _duration;
    while (_target && _current < count) {
        FiniteTimeAction* action = _actions.at(static_cast<ssize_t>(_current));
        if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(_target);
            continue;  // re-check: starting may have stopped us
        }
        const double start = _starts[_current];
        const double length = action->getDuration();
        const bool last = _current + 1 == count;
        // Past the end (an overshooting ease) the last action follows along.
        const bool ended = t > 1.0f ? !last : (t == 1.0f || start + length <= time + kTimeTolerance);
        if (!ended) {
            // Local progress is the time into the action over its length. With start 1 and length
            // 2, time 1.5 gives 0.25. A zero-length action gets 1.
            action->update(length > 0.0 ? static_cast<float>((time - start) / length) : 1.0f);
            return;
        }
        action->update(1.0f);
        // If the final update cleared the sequence's target, nothing more runs or is stopped.
        if (!_target) {
            return;
        }
        // An action is stopped only while it still has a target; one already stopped is left
        // alone.
        if (action->getTarget()) {
            action->stop();
        }
        ++_current;
        _currentStarted = false;
    }
}

void Sequence::stop()
{
    // Only an action that was started and not yet finished is stopped here; finished ones were
    // stopped in update.
    if (_currentStarted && _current < static_cast<size_t>(_actions.size())) {
        FiniteTimeAction* action = _actions.at(static_cast<ssize_t>(_current));
        _currentStarted = false;
        if (action->getTarget()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace cocos2d
