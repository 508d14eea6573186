/*
 * Serves native draws from a queue of forced values first, then from one engine with a fixed seed,
 * which is reseeded once from the system when windowed.
 */
#include "NativeRandom.h"

#include <deque>
#include <random>

#include "StandInControl.h"

namespace {
struct State {
    std::mt19937 engine{20140701u};
    bool seededFromSystem = false;
    std::deque<std::uint32_t> forced;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

std::uint32_t NativeRandom::next()
{
    State& s = state();
    if (!s.forced.empty()) {
        // Forced values come out first in, first out, and do not advance the engine.
        std::uint32_t v = s.forced.front();
        s.forced.pop_front();
        return v;
    }
    if (standin::isWindowed() && !s.seededFromSystem) {
        std::random_device rd;
        s.engine.seed(rd());
        s.seededFromSystem = true;
    }
    return static_cast<std::uint32_t>(s.engine());
}

void NativeRandom::forceNext(std::uint32_t value) { state().forced.push_back(value); }

void NativeRandom::reset()
{
    State& s = state();
    s.engine.seed(20140701u);
    s.seededFromSystem = false;
    s.forced.clear();
}
