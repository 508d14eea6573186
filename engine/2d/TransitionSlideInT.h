#pragma once

#include "2d/TransitionScene.h"

namespace cocos2d {

// The new scene comes down from the top and pushes the old one out at the
// bottom, easing out towards the end.
class TransitionSlideInT : public TransitionScene {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);

    // Downward offset of both scenes at progress t: 0 at the start, the
    // window height at the end.
    static float slideOffset(float t, float height);

    TransitionSlideInT();
    ~TransitionSlideInT() override;

protected:
    void drawScenes(Renderer* renderer, const DrawContext& parent, float t) override;
};

}  // namespace cocos2d
