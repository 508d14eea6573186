#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Starts slowly along a quarter sine wave.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineIn() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
