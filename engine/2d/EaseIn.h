#pragma once

#include "2d/EaseRateAction.h"

namespace cocos2d {

// Starts slowly: t to the power of the rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseIn() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
