#pragma once

#include "2d/ActionInstant.h"

namespace cocos2d {

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool _isNeedCleanUp = true;
};

}  // namespace cocos2d
