#include "2d/TransitionFadeTR.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/AutoreleaseCreate.h"
#include "renderer/Renderer.h"

namespace cocos2d {

namespace {
// Tiles of 80 x 80 design units: 8 across, 15 down (the top row partly off).
const int kCols = 8;
const int kRows = 15;
// Share of the transition during which one tile shrinks.
const float kTileTime = 0.35f;
}  // namespace

TransitionFadeTR::TransitionFadeTR() = default;
TransitionFadeTR::~TransitionFadeTR() = default;

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionFadeTR();
    return autoreleaseIfInit(transition,
                             transition && transition->initWithDuration(duration, scene));
}

float TransitionFadeTR::tileScale(int x, int y, int cols, int rows, float t)
{
    const int span = std::max(1, cols + rows - 2);
    // Distance of the tile from the bottom-left corner, 0 ... 1.
    const float d = static_cast<float>(x + y) / static_cast<float>(span);
    const float start = d * (1.0f - kTileTime);
    const float shrink = (t - start) / kTileTime;
    return 1.0f - std::min(1.0f, std::max(0.0f, shrink));
}

void TransitionFadeTR::drawScenes(Renderer* renderer, const DrawContext& parent, float t)
{
    if (_inScene) {
        _inScene->visit(renderer, parent);
    }
    if (!_outScene || !renderer) {
        return;
    }
    const float tileW = _contentSize.width / kCols;
    const float tileH = tileW;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x) {
            const float s = tileScale(x, y, kCols, kRows, t);
            if (s <= 0.0f) {
                continue;
            }
            // The old scene's square under this tile, shrunk about its centre.
            const float cx = (x + 0.5f) * tileW;
            const float cy = (y + 0.5f) * tileH;
            const Rect clip(cx - tileW * s / 2, cy - tileH * s / 2, tileW * s, tileH * s);
            DrawContext context = parent;
            context.transform = AffineTransformConcat(
                AffineTransformMake(s, 0, 0, s, cx - s * cx, cy - s * cy), parent.transform);
            renderer->setClipRect(clip);
            _outScene->visit(renderer, context);
        }
    }
    renderer->setClipRect(Rect::ZERO);
}

}  // namespace cocos2d
