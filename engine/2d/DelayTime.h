#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Does nothing for its duration: a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace cocos2d
