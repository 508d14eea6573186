#pragma once

#include <cstdint>

#include "2d/ActionInterval.h"

namespace cocos2d {

// Fades the target from its opacity at start to the given opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // A fade to a value has no natural reverse.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _fromOpacity = 255;
    uint8_t _toOpacity = 255;
};

}  // namespace cocos2d
