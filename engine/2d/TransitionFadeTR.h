#pragma once

#include "2d/TransitionScene.h"

namespace cocos2d {

// The old scene, cut in square tiles, shrinks away tile by tile in a wave
// from the bottom-left to the top-right corner, uncovering the new scene.
class TransitionFadeTR : public TransitionScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);

    // Scale 0 ... 1 of the tile at column x, row y (rows from the bottom) at
    // progress t; tiles near the bottom-left go first.
    static float tileScale(int x, int y, int cols, int rows, float t);

    TransitionFadeTR();
    ~TransitionFadeTR() override;

protected:
    void drawScenes(Renderer* renderer, const DrawContext& parent, float t) override;
};

}  // namespace cocos2d
