/*
 * Tracks the movement that others make between steps. place() adds the gap between the current
 * position and the last placed position to _drift, then returns own + _drift. For example, start
 * (0,0), delta (10,0): the step at t=0.5 places (5,0); the game then sets (5,3); the step at t=1
 * places (10,3).
 */
#include "2d/MoveStacking.h"

namespace cocos2d {

void MoveStacking::start(const Vec2& position)
{
    _previousPosition = position;
    _drift = Vec2::ZERO;
}

Vec2 MoveStacking::place(const Vec2& current, const Vec2& own)
{
    _drift += current - _previousPosition;
    Vec2 position = own;
    // With zero drift, the move's own position is returned unchanged, with no float addition.
    if (_drift != Vec2::ZERO) {
        position += _drift;
    }
    _previousPosition = position;
    return position;
}

}  // namespace cocos2d
