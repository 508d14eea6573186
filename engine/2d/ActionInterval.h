#pragma once

#include <cmath>
#include <cstdint>

#include "2d/FiniteTimeAction.h"

namespace cocos2d {

// An action spread over its duration. Its first step applies t = 0 and uses
// no time, so an action started between frames spends its whole duration in
// the frames that follow and ends on the exact end value (t = 1).
class ActionInterval : public FiniteTimeAction {
public:
    // Sums of frame times (1/60 each) land a hair off the nominal duration;
    // a difference this small is float noise, not time still to go.
    static constexpr double kTimeTolerance = 1e-5;

    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    // from → to; at t = 1 exactly `to`, free of the rounding of the sum.
    static float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }
    // Opacity and colour channels: eases may overshoot, so clamp.
    static uint8_t toByte(float value)
    {
        return static_cast<uint8_t>(value <= 0.0f ? 0 : value >= 255.0f ? 255 : std::lround(value));
    }

    double _elapsed = 0.0;
    bool _firstTick = true;
};

}  // namespace cocos2d
