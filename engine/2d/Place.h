#pragma once

#include "2d/ActionInstant.h"
#include "base/Geometry.h"

namespace cocos2d {

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    Place* reverse() const override;
    void update(float t) override;

protected:
    Place() = default;

    Vec2 _position;
};

}  // namespace cocos2d
