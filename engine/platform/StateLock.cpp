/*
 * A recursive process-wide lock built from one timed mutex and a per-thread count: only a thread's
 * first take locks the mutex and only its last release unlocks it, while Released gives the mutex
 * up for a while and restores the count after.
 */
#include "platform/StateLock.h"

#include <chrono>
#include <mutex>

#include "base/ccLog.h"

namespace cocos2d {

namespace {

std::timed_mutex s_mutex;
// How many times the calling thread took it (0: it does not hold it).
thread_local int t_depth = 0;

}  // namespace

void StateLock::lock()
{
    // Post-increment: the mutex is locked only when the count was 0, so a nested lock just counts
    // up.
    if (t_depth++ == 0) {
        s_mutex.lock();
    }
}

void StateLock::unlock()
{
    if (t_depth <= 0) {
        log("StateLock: unlocked by a thread that does not hold it");
        return;
    }
    if (--t_depth == 0) {
        s_mutex.unlock();
    }
}

bool StateLock::tryLockFor(double seconds)
{
    if (t_depth > 0) {
        ++t_depth;
        return true;
    }
    // Negative or zero seconds become a zero wait, so try_lock_for tries once; 0.25 becomes 250 ms
    // in steady_clock ticks.
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    if (!s_mutex.try_lock_for(wait)) {
        return false;
    }
    t_depth = 1;
    return true;
}

bool StateLock::heldHere()
{
    return t_depth > 0;
}

// The whole count is saved and zeroed, so a nested hold of depth 3 is let go at once and comes
// back as 3.
StateLock::Released::Released() : _depth(t_depth)
{
    if (_depth > 0) {
        t_depth = 0;
        s_mutex.unlock();
    }
}

StateLock::Released::~Released()
{
    if (_depth > 0) {
        s_mutex.lock();
        t_depth = _depth;
    }
}

}  // namespace cocos2d
