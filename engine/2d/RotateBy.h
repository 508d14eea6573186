#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Turns the target by an angle (degrees, clockwise; negative turns back).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

    float _deltaAngle = 0.0f;
    float _startAngle = 0.0f;
};

}  // namespace cocos2d
