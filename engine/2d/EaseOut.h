#pragma once

#include "2d/EaseRateAction.h"

namespace cocos2d {

// Ends slowly: t to the power of one over the rate.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
