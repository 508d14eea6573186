#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

// One finger (the mouse on the desktop). Locations are design coordinates,
// y up, origin at the lower-left of the 640 x 1136 design area.
class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    // Screen-style coordinates, y down from the top of the design area.
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    // A new touch starts: every location is `point`.
    void setTouchInfo(int id, const Vec2& point);
    // The same touch moves on.
    void moveTo(const Vec2& point);

private:
    int _id = 0;
    Vec2 _point;
    Vec2 _prevPoint;
    Vec2 _startPoint;
};

}  // namespace cocos2d
