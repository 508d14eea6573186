#pragma once

#include "2d/ScaleTo.h"

namespace cocos2d {

// Multiplies the target's scale at start by the given factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    float _factorX = 1.0f;
    float _factorY = 1.0f;
};

}  // namespace cocos2d
