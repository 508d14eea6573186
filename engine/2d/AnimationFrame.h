#pragma once

#include "base/Ref.h"

namespace cocos2d {

class SpriteFrame;

// One picture of a frame animation and how long it shows, in delay units
// (the animation's delay per unit gives the seconds).
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* spriteFrame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }

    AnimationFrame* clone() const;

protected:
    AnimationFrame() = default;

    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 1.0f;
};

}  // namespace cocos2d
