#pragma once

#include "2d/EaseRateAction.h"

namespace cocos2d {

// Slow at both ends, the rate shaping each half.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseInOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
