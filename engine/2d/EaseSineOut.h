#pragma once

#include "2d/ActionEase.h"

namespace cocos2d {

// Ends slowly along a quarter sine wave.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineOut() = default;
    float easeTime(float t) const override;
};

}  // namespace cocos2d
