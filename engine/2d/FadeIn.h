#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Fades the target in from transparent to opaque, whatever its opacity at start.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    ActionInterval* reverse() const override;
    void update(float t) override;

protected:
    FadeIn() = default;
};

}  // namespace cocos2d
