#pragma once

#include "base/Geometry.h"

namespace cocos2d {

// Lets a relative move add to whatever else moves the node meanwhile
// (another move, the game): the movement by others since the start is
// carried along on top of the move's own position.
class MoveStacking {
public:
    // The node sits at `position` as the move starts.
    void start(const Vec2& position);
    // Where the node goes now: `own` (the move's own place for this step)
    // plus what others moved it by, given where the node is now (`current`).
    Vec2 place(const Vec2& current, const Vec2& own);

private:
    Vec2 _drift;
    Vec2 _previousPosition;
};

}  // namespace cocos2d
