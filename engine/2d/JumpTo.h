#pragma once

#include "2d/JumpBy.h"

namespace cocos2d {

// Jumps the target to a position; the offset is fixed when the jump starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    // A jump to a place has no natural reverse.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    Vec2 positionAt(float t) const override;

    Vec2 _endPosition;
};

}  // namespace cocos2d
