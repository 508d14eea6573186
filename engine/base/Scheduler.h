#pragma once

#include <climits>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

typedef std::function<void(float)> ccSchedulerFunc;

// Repeat count meaning "until unscheduled".
#define CC_REPEAT_FOREVER (UINT_MAX - 1)
static const unsigned int kRepeatForever = CC_REPEAT_FOREVER;

// Runs timers and per-frame updates once a frame.
//
// Timing rules the game relies on:
// - a timer's first scheduler step after it was made only starts its clock,
//   so it fires one frame after its nominal delay or interval, and never
//   inside the call that scheduled it;
// - the first run comes after `delay` when it is > 0, else after one
//   interval; then every interval; repeat n gives n + 1 runs;
// - at most one run per frame and no catch-up: an interval at or below the
//   frame time runs once a frame;
// - the value passed is the time accumulated since the previous run (or since
//   the clock started), and the accumulator restarts from 0 after each run;
// - scheduling a selector or key that is already scheduled on that target
//   only changes its interval (the pending run keeps its time);
// - targets are not retained: a node unschedules itself on cleanup and
//   destruction.
// Timers and updates scheduled from inside a step take part from the next step.
class Scheduler : public Ref {
public:
    // Per-frame updates of lower priority run first; the action manager runs
    // at PRIORITY_SYSTEM, before every game update.
    static const int PRIORITY_SYSTEM = INT_MIN;
    static const int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // One scheduler step: per-frame updates in priority order, then timers.
    void update(float dt);

    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Calls target->update(dt) every frame.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    // Every timer and the per-frame update of the target.
    void unscheduleAllForTarget(void* target);
    // Everything but the system updates (the action manager).
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    bool isUpdateScheduled(void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Seconds of unscaled time until a step next has something to run: 0 for
    // a per-frame update (other than `ignoredUpdate`'s), a timer of no interval
    // or one whose clock has not started; infinity when nothing is scheduled.
    double getTimeToNextRun(const void* ignoredUpdate = nullptr) const;

    // Number of live timers of a target (diagnostics and tests).
    size_t getTimerCount(void* target) const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry* findEntry(void* target) const;
    TargetEntry* entryFor(void* target, bool paused);
    Timer* findTimer(TargetEntry* entry, SEL_SCHEDULE selector, const std::string& key) const;
    void addTimer(void* target, Ref* selectorTarget, SEL_SCHEDULE selector, const ccSchedulerFunc& callback,
                  const std::string& key, float interval, unsigned int repeat, float delay, bool paused);
    void cancelTimer(TargetEntry* entry, Timer* timer);
    void cancelUpdate(TargetEntry* entry);
    void runTimer(TargetEntry* entry, Timer* timer, float dt);
    void compact();

    float _timeScale = 1.0f;
    bool _updating = false;
    bool _dirty = false;
    unsigned long _step = 0;

    // Targets in order of first scheduling; lookup through the map.
    std::vector<TargetEntry*> _targets;
    std::unordered_map<void*, TargetEntry*> _byTarget;
    // Per-frame updates sorted by priority (ties in order of scheduling).
    std::vector<UpdateEntry*> _updates;
};

}  // namespace cocos2d
