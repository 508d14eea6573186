#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Rotates the target to an angle (degrees, clockwise) the shortest way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateTo* clone() const override;
    // A turn to an angle has no natural reverse.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

    float _destination = 0.0f;
    float _startAngle = 0.0f;
    float _turn = 0.0f;  // within [-180, 180]
};

}  // namespace cocos2d
