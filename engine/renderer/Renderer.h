#pragma once

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

class Texture2D;

// Draws the frame. One renderer exists per target: the window's, or the
// software surface used for headless screenshots. Nodes call it from draw();
// all coordinates are design coordinates (640 x 1136, y up), the renderer
// maps them to the target. No SDL type appears in this header.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Clears the target to `color` before a frame is drawn.
    virtual void clear(const Color4B& color) = 0;

    // Draws the texture's `source` rectangle (texture pixels, y down from the
    // top-left as in the image file) as a quad of `size` design units whose
    // lower-left corner is (0, 0) in the space `transform` maps to the world.
    // Colour tints multiplicatively; opacity multiplies the texture's alpha.
    virtual void drawTexture(Texture2D* texture, const Rect& source, const Size& size,
                             const AffineTransform& transform, const Color3B& color,
                             uint8_t opacity, bool flipX, bool flipY) = 0;

    // A solid rectangle of `size` with lower-left corner (0, 0) in the space
    // `transform` maps to the world.
    virtual void drawSolidRect(const Size& size, const AffineTransform& transform,
                               const Color4B& color) = 0;

    // Clip subsequent drawing to a world-space rectangle; an empty rect
    // switches clipping off.
    virtual void setClipRect(const Rect& worldRect) = 0;

    // Design size of the target (640 x 1136).
    virtual Size getDesignSize() const = 0;
};

}  // namespace cocos2d
