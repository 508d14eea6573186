#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Slow at both ends along half a sine wave.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineInOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
