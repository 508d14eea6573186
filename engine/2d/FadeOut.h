#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Fades the target out from opaque to transparent, whatever its opacity at start:
// a fade-out started while another runs makes the node opaque again, and the
// newest one (applied last each frame) decides what is shown.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    ActionInterval* reverse() const override;
    void update(float t) override;

protected:
    FadeOut() = default;
};

}  // namespace cocos2d
