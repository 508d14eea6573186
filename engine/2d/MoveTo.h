#pragma once

#include "2d/MoveBy.h"

namespace cocos2d {

// Moves the target to a position: the offset is fixed when the move starts
// and then behaves as a MoveBy, so concurrent moves add up.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // A move to a place has no natural reverse.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    Vec2 positionAt(float t) const override;

    Vec2 _endPosition;
};

}  // namespace cocos2d
