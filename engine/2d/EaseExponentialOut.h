#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Fast start, then closes in on the end exponentially.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
