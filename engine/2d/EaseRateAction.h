#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// An ease whose curve has a rate (the power of the polynomial eases).
class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);

    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

    EaseRateAction* clone() const override = 0;

protected:
    EaseRateAction() = default;

    float _rate = 1.0f;
};

}  // namespace cocos2d
