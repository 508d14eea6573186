#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Runs slightly past the end (about 10 %), then settles back on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
