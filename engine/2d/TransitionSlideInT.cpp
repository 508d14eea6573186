/*
 * Draws the slide from the top: both scenes are visited under the parent transform moved by one
 * eased offset, the old scene down from its place and the new scene down from one content height
 * above it.
 */
#include "2d/TransitionSlideInT.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/AutoreleaseCreate.h"

namespace cocos2d {

TransitionSlideInT::TransitionSlideInT() = default;
TransitionSlideInT::~TransitionSlideInT() = default;

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionSlideInT();
    return autoreleaseIfInit(transition,
                             transition && transition->initWithDuration(duration, scene));
}

float TransitionSlideInT::slideOffset(float t, float height)
{
    // Example: t 0.25 and height 1136 give sqrt 0.5, offset 568, so the old scene is shifted by
    // -568 and the new one by +568.
    t = std::min(1.0f, std::max(0.0f, t));
    // Ease out: fast at first, settling at the end.
    return height * std::sqrt(t);
}

void TransitionSlideInT::drawScenes(Renderer* renderer, const DrawContext& parent, float t)
{
    const float height = _contentSize.height;
    const float offset = slideOffset(t, height);
    auto shifted = [&parent](float dy) {
        DrawContext context = parent;
        context.transform = AffineTransformConcat(AffineTransformMake(1, 0, 0, 1, 0, dy), parent.transform);
        return context;
    };
    if (_outScene) {
        _outScene->visit(renderer, shifted(-offset));
    }
    if (_inScene) {
        _inScene->visit(renderer, shifted(height - offset));
    }
}

}  // namespace cocos2d
