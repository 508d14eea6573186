#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Pulls back a little behind the start before going.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackIn() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
