#pragma once

#include <cstdint>

#include "2d/ActionInterval.h"
#include "base/ccTypes.h"

namespace cocos2d {

// Changes the target's colour from its colour at start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    // A tint to a colour has no natural reverse.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B _from;
    Color3B _to;
};

}  // namespace cocos2d
