/*
 * Implements Scheduler with one TargetEntry per target, holding its timers and its current
 * per-frame update, plus a priority-sorted vector of UpdateEntry pointers. Cancelling never frees
 * anything: it marks the item and sets _dirty. compact frees marked items and empty target entries
 * only when no step is running, so any callback can unschedule anything, including itself. update
 * scales dt, runs the updates and then the timers, and skips items stamped with the current step.
 */
#include "base/Scheduler.h"

#include <algorithm>
#include <limits>

namespace cocos2d {

// Out-of-class definitions of the in-class constants, needed if they are ever odr-used, for
// example bound to a const reference.
const int Scheduler::PRIORITY_SYSTEM;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN;

struct Scheduler::Timer {
    // The receiver for `selector`; when selector is null, `callback` runs instead.
    Ref* selectorTarget = nullptr;
    SEL_SCHEDULE selector = nullptr;
    ccSchedulerFunc callback;
    std::string key;
    float interval = 0;
    float delay = 0;
    // The number of extra runs after the first; ignored when runForever is set.
    unsigned int repeat = 0;
    bool runForever = false;
    // True until the first run, making `delay` rather than `interval` the first due time.
    bool useDelay = false;
    bool started = false;
    float elapsed = 0;
    unsigned int executed = 0;
    bool cancelled = false;
    // The step during which the timer was created, or 0 outside a step. Because _step is
    // incremented before any callback runs, 0 never matches a running step.
    unsigned long createdStep = 0;
};

struct Scheduler::TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;
    // Points to the live update or to a cancelled one awaiting compact, which clears it.
    UpdateEntry* update = nullptr;
    // The number of uncancelled timers in `timers`, kept in step by addTimer and cancelTimer.
    size_t liveTimers = 0;
};

struct Scheduler::UpdateEntry {
    // Set to null when a newer update replaces this cancelled one.
    TargetEntry* owner = nullptr;
    ccSchedulerFunc callback;
    int priority = 0;
    bool cancelled = false;
    unsigned long createdStep = 0;
};

Scheduler::Scheduler() = default;

// Updates are freed only through _updates, and entry->update is never deleted here, so an update
// is not freed twice. Cancelled items still awaiting compact are freed as well.
Scheduler::~Scheduler()
{
    for (UpdateEntry* update : _updates) {
        delete update;
    }
    for (TargetEntry* entry : _targets) {
        for (Timer* timer : entry->timers) {
            delete timer;
        }
        delete entry;
    }
}

Scheduler::TargetEntry* Scheduler::findEntry(void* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// If the target already has a live timer or update, its paused state wins. For example, when a
// target is paused with a running timer, scheduling with paused=false leaves it paused.
Scheduler::TargetEntry* Scheduler::entryFor(void* target, bool paused)
{
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->target = target;
        entry->paused = paused;
        _targets.push_back(entry);
        _byTarget.emplace(target, entry);
    } else if (entry->liveTimers == 0 && !(entry->update && !entry->update->cancelled)) {
        // Nothing live is left, so the caller knows the target's state best.
        entry->paused = paused;
    }
    return entry;
}

Scheduler::Timer* Scheduler::findTimer(TargetEntry* entry, SEL_SCHEDULE selector, const std::string& key) const
{
    // Cancelled timers are skipped, so a cancelled timer awaiting removal does not block
    // rescheduling the same selector or key.
    for (Timer* timer : entry->timers) {
        if (timer->cancelled) {
            continue;
        }
        // A selector lookup ignores the key. A key lookup matches only callback timers, so two
        // callbacks both using the key "" count as the same timer.
        if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::addTimer(void* target, Ref* selectorTarget, SEL_SCHEDULE selector,
                         const ccSchedulerFunc& callback, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused)
{
    // A null target is ignored silently.
    if (!target) {
        return;
    }
    TargetEntry* entry = entryFor(target, paused);
    if (Timer* existing = findTimer(entry, selector, key)) {
        // Already scheduled: only the interval changes; the pending run keeps
        // its time, count and delay.
        existing->interval = interval;
        return;
    }
    Timer* timer = new Timer();
    timer->selectorTarget = selectorTarget;
    timer->selector = selector;
    timer->callback = callback;
    timer->key = key;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->runForever = repeat == CC_REPEAT_FOREVER;
    // A delay of 0 or less means the first run comes one interval after the clock starts.
    timer->useDelay = delay > 0.0f;
    // Stamped with the running step so that update skips the timer for the rest of that step.
    timer->createdStep = _updating ? _step : 0;
    entry->timers.push_back(timer);
    ++entry->liveTimers;
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback) {
        return;
    }
    addTimer(target, nullptr, nullptr, callback, key, interval, repeat, delay, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    if (!selector) {
        return;
    }
    // The Ref is both the lookup key and the receiver. The empty key is never compared, because
    // findTimer matches on the selector.
    addTimer(target, target, selector, nullptr, std::string(), interval, repeat, delay, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
    if (!target || !callback) {
        return;
    }
    TargetEntry* entry = entryFor(target, paused);
    // One live update per target: a second call is ignored even when its priority or callback
    // differs.
    if (entry->update && !entry->update->cancelled) {
        return;
    }
    UpdateEntry* update = new UpdateEntry();
    update->owner = entry;
    update->callback = callback;
    update->priority = priority;
    update->createdStep = _updating ? _step : 0;
    if (entry->update) {
        // A cancelled entry still waits for removal; it no longer belongs here.
        entry->update->owner = nullptr;
    }
    entry->update = update;
    // upper_bound goes past equal priorities, so ties stay in scheduling order. For example, in
    // [0,0,5], a new 0 lands at index 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const UpdateEntry* e) { return p < e->priority; });
    if (_updating) {
        // Inserting now would shift the entries being walked; the new entry is
        // skipped this step anyway, so append and sort after the step.
        _updates.push_back(update);
        _dirty = true;
    } else {
        _updates.insert(pos, update);
    }
}

void Scheduler::cancelTimer(TargetEntry* entry, Timer* timer)
{
    // Idempotent, so liveTimers drops exactly once per timer.
    if (timer->cancelled) {
        return;
    }
    timer->cancelled = true;
    --entry->liveTimers;
    _dirty = true;
}

void Scheduler::cancelUpdate(TargetEntry* entry)
{
    if (entry->update && !entry->update->cancelled) {
        entry->update->cancelled = true;
        _dirty = true;
    }
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    if (Timer* timer = findTimer(entry, nullptr, key)) {
        cancelTimer(entry, timer);
        // compact is a no-op during a step; the removal then happens when the step ends.
        compact();
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry || !selector) {
        return;
    }
    if (Timer* timer = findTimer(entry, selector, std::string())) {
        cancelTimer(entry, timer);
        compact();
    }
}

void Scheduler::unscheduleUpdate(void* target)
{
    TargetEntry* entry = findEntry(target);
    if (entry) {
        cancelUpdate(entry);
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    // Already-cancelled timers are skipped inside cancelTimer.
    for (Timer* timer : entry->timers) {
        cancelTimer(entry, timer);
    }
    cancelUpdate(entry);
    compact();
}

void Scheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN);
}

// Every timer is cancelled whatever its target; only the per-frame updates are filtered by
// priority.
void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    for (TargetEntry* entry : _targets) {
        for (Timer* timer : entry->timers) {
            cancelTimer(entry, timer);
        }
        if (entry->update && entry->update->priority >= minPriority) {
            cancelUpdate(entry);
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && findTimer(entry, nullptr, key);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && selector && findTimer(entry, selector, std::string());
}

bool Scheduler::isUpdateScheduled(void* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && entry->update && !entry->update->cancelled;
}

void Scheduler::pauseTarget(void* target)
{
    // Only targets that already have an entry can be paused. For any other target this does
    // nothing, and a later schedule call's paused argument decides.
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target)
{
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

size_t Scheduler::getTimerCount(void* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry ? entry->liveTimers : 0;
}

// Returns 0 as soon as any unpaused target has something due now. Otherwise it returns the
// smallest remaining wait, divided by the time scale. For example, interval 0.5 with 0.2 elapsed
// at scale 2 gives 0.3 / 2 = 0.15.
double Scheduler::getTimeToNextRun(const void* ignoredUpdate) const
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const TargetEntry* entry : _targets) {
        if (entry->paused) {
            continue;
        }
        // The target pointer is compared, so ignoredUpdate must be the same pointer that was
        // passed when scheduling.
        if (entry->update && !entry->update->cancelled && entry->target != ignoredUpdate) {
            return 0;
        }
        for (const Timer* timer : entry->timers) {
            if (timer->cancelled) {
                continue;
            }
            if (!timer->started) {
                return 0;
            }
            const float due = timer->useDelay ? timer->delay : timer->interval;
            const double left = double(due) - double(timer->elapsed);
            if (left <= 0) {
                return 0;
            }
            soonest = std::min(soonest, left);
        }
    }
    if (_timeScale <= 0) {
        // Frozen time: timers never come due, per-frame work is handled above.
        return std::numeric_limits<double>::infinity();
    }
    return soonest / double(_timeScale);
}

void Scheduler::runTimer(TargetEntry* entry, Timer* timer, float dt)
{
    // For example, interval 1 with 0.4-second frames: step 1 starts the clock, steps 2 and 3 reach
    // 0.4 and 0.8, and step 4 reaches 1.2, runs with 1.2 and resets to 0.
    if (!timer->started) {
        // The first step after scheduling only starts the clock.
        timer->started = true;
        timer->elapsed = 0;
        return;
    }
    timer->elapsed += dt;
    const float due = timer->useDelay ? timer->delay : timer->interval;
    if (timer->elapsed < due) {
        return;
    }
    const float passed = timer->elapsed;
    timer->elapsed = 0;
    // From here on every wait is `interval`.
    timer->useDelay = false;
    ++timer->executed;
    // Repeat 2 cancels when executed reaches 3, giving three runs; repeat 0 gives one run.
    if (!timer->runForever && timer->executed > timer->repeat) {
        // Finished before the call, so the callback may schedule itself anew.
        cancelTimer(entry, timer);
    }
    if (timer->selector) {
        (timer->selectorTarget->*timer->selector)(passed);
    } else {
        // Copy: the callback may replace its own timer's function.
        ccSchedulerFunc callback = timer->callback;
        callback(passed);
    }
}

void Scheduler::update(float dt)
{
    // The scaled dt feeds both the updates and the timers; with scale 0 the clocks start but never
    // advance.
    dt *= _timeScale;
    // update can be called from inside a callback; restoring the outer flag keeps compact blocked
    // until the outermost step ends.
    const bool nested = _updating;
    _updating = true;
    // Incremented before any callback, so items stamped during this step match it and are skipped.
    ++_step;

    // Entries appended by callbacks lie past this snapshot and wait for the next step. Nothing is
    // erased mid-step, because compact is blocked.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        UpdateEntry* update = _updates[i];
        // A null owner marks an entry replaced by a newer update.
        if (update->cancelled || update->createdStep == _step || !update->owner || update->owner->paused) {
            continue;
        }
        update->callback(dt);
    }

    const size_t targetCount = _targets.size();
    for (size_t t = 0; t < targetCount && t < _targets.size(); ++t) {
        TargetEntry* entry = _targets[t];
        const size_t timerCount = entry->timers.size();
        for (size_t k = 0; k < timerCount && k < entry->timers.size(); ++k) {
            // Checked on every timer because a callback can pause its own target, which stops the
            // target's remaining timers this step.
            if (entry->paused) {
                break;
            }
            Timer* timer = entry->timers[k];
            if (timer->cancelled || timer->createdStep == _step) {
                continue;
            }
            runTimer(entry, timer, dt);
        }
    }

    _updating = nested;
    // Runs after _updating is restored, so the outermost step frees what was cancelled during it.
    compact();
}

void Scheduler::compact()
{
    if (_updating || !_dirty) {
        return;
    }
    _dirty = false;

    auto deadUpdate = [](UpdateEntry* update) {
        if (update->cancelled) {
            // The owner's pointer is cleared only if it still names this entry; it may already
            // point to a newer update.
            if (update->owner && update->owner->update == update) {
                update->owner->update = nullptr;
            }
            delete update;
            return true;
        }
        return false;
    };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), deadUpdate), _updates.end());
    // Restores priority order after mid-step appends. The sort is stable, so ties keep their order
    // of scheduling.
    std::stable_sort(_updates.begin(), _updates.end(),
                     [](const UpdateEntry* a, const UpdateEntry* b) { return a->priority < b->priority; });

    auto deadEntry = [this](TargetEntry* entry) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](Timer* timer) {
                                        if (timer->cancelled) {
                                            delete timer;
                                            return true;
                                        }
                                        return false;
                                    }),
                     timers.end());
        // An entry with no timers and no update is dropped, and its paused state goes with it. A
        // later schedule call then uses its own paused argument.
        if (timers.empty() && !entry->update) {
            _byTarget.erase(entry->target);
            delete entry;
            return true;
        }
        return false;
    };
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(), deadEntry), _targets.end());
}

}  // namespace cocos2d
