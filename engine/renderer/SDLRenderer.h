#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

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

    // Frees a texture copy made by the renderer with that id, when that
    // renderer still exists (the copies of one gone were freed with it). A
    // renderer that defers its releases keeps it until releaseDeferred().
    static void releaseCopy(uint64_t id, SDL_Texture* texture);

    // Texture copies are freed only by releaseDeferred(), never when their
    // texture goes: a window's renderer is a display's, and the program calls
    // into the display only where it is ready to wait for it.
    void setDefersReleases(bool defers) { _defersReleases = defers; }
    void releaseDeferred();

    // The texture copies this renderer holds, how many of them their
    // textures have let go while they wait for releaseDeferred(), and how
    // many it has freed so far: the frame report's, so that a window whose
    // copies are never freed shows it.
    size_t copyCount() const { return _made - _freed; }
    size_t waitingCount() const { return _released.size(); }
    size_t freedCount() const { return _freed; }

private:
    void drawSkewed(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                    int textureHeight, const Size& size, const AffineTransform& transform,
                    const Color3B& color, uint8_t opacity, bool flipX, bool flipY);
    SDL_FPoint toTarget(const AffineTransform& t, float x, float y) const;

    SDL_Renderer* _renderer;
    Size _designSize;
    bool _smoothScaling;
    uint64_t _id;
    bool _defersReleases = false;
    size_t _made = 0;
    size_t _freed = 0;
    std::vector<SDL_Texture*> _released;
};

}  // namespace cocos2d
