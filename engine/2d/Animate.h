#pragma once

#include <vector>

#include "2d/ActionInterval.h"

namespace cocos2d {

class Animation;
class SpriteFrame;

// Plays a frame animation on a sprite: frames × delay × loops long; frame i
// of a loop shows during [i·d, (i+1)·d); the sprite's content size follows
// each frame, and the last frame stays at the end unless the animation asks
// to restore the frame from before.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    void setAnimation(Animation* animation);

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Animate() = default;

    Animation* _animation = nullptr;
    std::vector<double> _frameStarts;  // in delay units from the loop's start
    long _shownFrame = -1;
    SpriteFrame* _originalFrame = nullptr;
};

}  // namespace cocos2d
