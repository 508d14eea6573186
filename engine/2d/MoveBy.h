#pragma once

#include "2d/ActionInterval.h"
#include "2d/MoveStacking.h"
#include "base/Geometry.h"

namespace cocos2d {

// Moves the target by a fixed offset. Moves add up: whatever else moves the
// node meanwhile (another move, the game) is kept and the offset added to it.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    // Where the move alone puts the node at t, before other movement is added.
    virtual Vec2 positionAt(float t) const;

    Vec2 _delta;
    Vec2 _startPosition;
    MoveStacking _stacking;
};

}  // namespace cocos2d
