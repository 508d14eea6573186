#pragma once

#include <cstddef>
#include <functional>

// Delivers stand-in callbacks on the main thread, later: never inside the
// call that asked for them. Driven by the director's scheduler; a program that
// wants platform timers to run while the director is paused or stopped calls
// frameTick() itself every frame (the scheduler pump then stands down).
namespace standin {

// Runs fn after `delay` seconds of stand-in time (0: at the next tick).
void runLater(float delay, std::function<void()> fn);

// Advances stand-in time by dt and runs what is due, in (due time, posting) order.
void advanceTime(float dt);

// Called by the program once per frame, whatever the director's state.
void frameTick(float dt);

// Seconds of stand-in time until the next callback is due (0 when one is
// due now); negative when none is pending.
double timeToNextDue();

std::size_t pendingCount();
double currentTime();

// Forgets every pending callback and resets the clock (test fixtures).
void resetQueue();

}  // namespace standin
