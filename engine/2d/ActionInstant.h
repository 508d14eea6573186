#pragma once

#include "2d/FiniteTimeAction.h"

namespace cocos2d {

// An action that takes no time: it acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
};

}  // namespace cocos2d
