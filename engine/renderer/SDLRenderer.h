#pragma once

#include <SDL.h>

#include <cstdint>

#include "renderer/Renderer.h"

namespace cocos2d {

// Renderer over an SDL_Renderer whose logical size is the design size:
// design coordinates (y up) are flipped into the target's (y down). Untilted
// quads and quads under rotation, uniform or axis scale and flips go through
// SDL_RenderCopyExF; only skewed ones need SDL_RenderGeometry.
class SDLRenderer : public Renderer {
public:
    // Takes ownership of `renderer`.
    SDLRenderer(SDL_Renderer* renderer, const Size& designSize, bool smoothScaling);
    ~SDLRenderer() override;
    SDLRenderer(const SDLRenderer&) = delete;
    SDLRenderer& operator=(const SDLRenderer&) = delete;

    void clear(const Color4B& color) override;
    void drawTexture(Texture2D* texture, const Rect& source, const Size& size,
                     const AffineTransform& transform, const Color3B& color, uint8_t opacity,
                     bool flipX, bool flipY) override;
    void drawSolidRect(const Size& size, const AffineTransform& transform,
                       const Color4B& color) override;
    void setClipRect(const Rect& worldRect) override;
    Size getDesignSize() const override { return _designSize; }

    SDL_Renderer* getSDLRenderer() const { return _renderer; }
    // This renderer's copy of the texture, made on first use; null when the
    // texture has no pixels or the copy cannot be made.
    SDL_Texture* textureFor(Texture2D* texture);

    // Whether the renderer with that id still exists (its texture copies
    // die with it).
    static bool isAlive(uint64_t id);

private:
    void drawSkewed(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                    int textureHeight, const Size& size, const AffineTransform& transform,
                    const Color3B& color, uint8_t opacity, bool flipX, bool flipY);
    SDL_FPoint toTarget(const AffineTransform& t, float x, float y) const;

    SDL_Renderer* _renderer;
    Size _designSize;
    bool _smoothScaling;
    uint64_t _id;
};

}  // namespace cocos2d
