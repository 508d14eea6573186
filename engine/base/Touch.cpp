/*
 * Turns a touch's stored y-up design locations into y-down view coordinates by flipping y against
 * the director's window height, and records where a touch starts and moves.
 */
#include "base/Touch.h"

#include "base/Director.h"

namespace cocos2d {

namespace {
Vec2 toView(const Vec2& p)
{
    // With a height of 1136, the point (10, 100) becomes (10, 1036).
    return Vec2(p.x, Director::getInstance()->getWinSize().height - p.y);
}
}  // namespace

Vec2 Touch::getLocationInView() const
{
    return toView(_point);
}

Vec2 Touch::getPreviousLocationInView() const
{
    return toView(_prevPoint);
}

Vec2 Touch::getStartLocationInView() const
{
    return toView(_startPoint);
}

void Touch::setTouchInfo(int id, const Vec2& point)
{
    _id = id;
    _point = point;
    _prevPoint = point;
    _startPoint = point;
}

void Touch::moveTo(const Vec2& point)
{
    // The current point is saved as the previous one before it is overwritten, so getDelta covers
    // only this last move.
    _prevPoint = _point;
    _point = point;
}

}  // namespace cocos2d
