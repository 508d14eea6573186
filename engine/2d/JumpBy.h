#pragma once

#include "2d/ActionInterval.h"
#include "2d/MoveStacking.h"
#include "base/Geometry.h"

namespace cocos2d {

// Moves the target by an offset in `jumps` parabolic hops of the given
// height. Like MoveBy it adds to whatever else moves the node.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& deltaPosition, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    // Where the jump alone puts the node at t, before other movement is added.
    virtual Vec2 positionAt(float t) const;

    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _startPosition;
    MoveStacking _stacking;
};

}  // namespace cocos2d
