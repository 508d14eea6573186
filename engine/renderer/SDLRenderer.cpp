/*
 * Draws textured and solid quads through an SDL_Renderer, mapping design coordinates (y up) onto
 * the target (y down) with toTarget. Each renderer gets an id and registers itself in a
 * process-wide map, so a texture's backend can hold one SDL_Texture copy per renderer, made lazily
 * by textureFor and tagged with that id. releaseCopy uses the id to find the renderer, then frees
 * the copy at once or queues it for releaseDeferred; the made and freed counters feed copyCount.
 * drawTexture sends rotated, scaled or flipped quads to SDL_RenderCopyExF and skewed ones to
 * drawSkewed's triangle geometry.
 */
#include "renderer/SDLRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/ccLog.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureBackend.h"

namespace cocos2d {

namespace {

// Heap-held so textures released during exit never see a destroyed map.
std::unordered_map<uint64_t, SDLRenderer*>& liveRenderers()
{
    static auto* renderers = new std::unordered_map<uint64_t, SDLRenderer*>();
    return *renderers;
}

// Ids start at 1 and only grow, so a destroyed renderer's id is not handed out again; a stale
// copy's id then misses in the map instead of reaching a newer renderer.
uint64_t s_nextRendererId = 1;

constexpr float kPi = 3.14159265358979f;

}  // namespace

SDLRenderer::SDLRenderer(SDL_Renderer* renderer, const Size& designSize, bool smoothScaling)
    : _renderer(renderer), _designSize(designSize), _smoothScaling(smoothScaling),
      _id(s_nextRendererId++)
{
    // Registered under its id so that releaseCopy can reach this renderer from a texture that
    // knows only the id.
    liveRenderers().emplace(_id, this);
}

SDLRenderer::~SDLRenderer()
{
    // Unregistered before the SDL renderer is destroyed, so a later releaseCopy with this id finds
    // nothing and returns without touching a texture that went with the renderer.
    liveRenderers().erase(_id);
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);  // frees every texture copy made for it
    }
}

void SDLRenderer::releaseCopy(uint64_t id, SDL_Texture* texture)
{
    const auto found = liveRenderers().find(id);
    // A null copy, which is how textureFor stores a failed upload, or an id whose renderer is gone
    // needs no work.
    if (!texture || found == liveRenderers().end()) {
        return;
    }
    SDLRenderer* renderer = found->second;
    // A deferred texture counts as freed only once releaseDeferred destroys it, so both copyCount
    // and waitingCount include it meanwhile.
    if (renderer->_defersReleases) {
        renderer->_released.push_back(texture);
    } else {
        SDL_DestroyTexture(texture);
        ++renderer->_freed;
    }
}

void SDLRenderer::releaseDeferred()
{
    for (SDL_Texture* texture : _released) {
        SDL_DestroyTexture(texture);
    }
    // The list is cleared after the loop, so a second call destroys nothing twice.
    _freed += _released.size();
    _released.clear();
}

SDL_Texture* SDLRenderer::textureFor(Texture2D* texture)
{
    Texture2D::Backend* backend = texture ? texture->getBackend() : nullptr;
    if (!backend || !backend->surface) {
        return nullptr;
    }
    // One entry per renderer that has asked for this texture, failed uploads included.
    for (const Texture2D::Backend::Copy& copy : backend->copies) {
        if (copy.rendererId == _id) {
            return copy.texture;
        }
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(_renderer, backend->surface);
    if (made) {
        ++_made;
        SDL_SetTextureScaleMode(made, _smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        // Remembered as missing so the line is not repeated every frame.
        log("cannot upload picture \"%s\" (%d x %d): %s", escapeForLog(texture->getPath()).c_str(),
            backend->surface->w, backend->surface->h, SDL_GetError());
    }
    // Stored with this renderer's id so releaseCopy can route the copy back here; a null entry is
    // stored too, so later calls return null straight from the loop above.
    backend->copies.push_back({_id, made});
    return made;
}

SDL_FPoint SDLRenderer::toTarget(const AffineTransform& t, float x, float y) const
{
    // Applies x' = a x + c y + tx and y' = b x + d y + ty, then flips y against the design height;
    // e.g. with the identity and a height of 600, design point (10, 0) lands at target (10, 600).
    return SDL_FPoint{t.a * x + t.c * y + t.tx, _designSize.height - (t.b * x + t.d * y + t.ty)};
}

void SDLRenderer::clear(const Color4B& color)
{
    // The clip is removed first so the clear covers the whole target and not only the last clip
    // rect.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

void SDLRenderer::drawTexture(Texture2D* texture, const Rect& source, const Size& size,
                              const AffineTransform& transform, const Color3B& color,
                              uint8_t opacity, bool flipX, bool flipY)
{
    // Invisible or empty draws return before any texture upload happens.
    if (!texture || opacity == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    SDL_Texture* tex = textureFor(texture);
    if (!tex) {
        return;
    }
    const int tw = texture->getPixelsWide();
    const int th = texture->getPixelsHigh();
    SDL_Rect src;
    // The source is rounded to whole pixels and clamped inside the texture; e.g. in a 64-wide
    // texture, source x 60 with width 10 gives src.x 60 and src.w 4.
    src.x = std::clamp(int(std::lround(source.origin.x)), 0, tw);
    src.y = std::clamp(int(std::lround(source.origin.y)), 0, th);
    src.w = std::clamp(int(std::lround(source.size.width)), 0, tw - src.x);
    src.h = std::clamp(int(std::lround(source.size.height)), 0, th - src.y);
    if (src.w <= 0 || src.h <= 0) {
        return;
    }
    // Blending is turned off only for an opaque picture drawn at full opacity.
    SDL_SetTextureBlendMode(tex, texture->isOpaque() && opacity == 255 ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND);

    // How the quad's axes (x right, y down in picture terms) land on the target.
    const float ux = transform.a, uy = -transform.b;
    const float vx = -transform.c, vy = transform.d;
    // su and sv are the target lengths of one unit along each axis, that is, the two scales.
    const float su = std::hypot(ux, uy), sv = std::hypot(vx, vy);
    // A collapsed axis gives a zero-area quad and no meaningful angle.
    if (su < 1e-6f || sv < 1e-6f) {
        return;
    }
    // A dot product that is not near zero means the axes are not at right angles, a skew that a
    // rotated rectangle cannot show; the tolerance scales with su and sv, so large and small quads
    // are judged alike.
    if (std::fabs(ux * vx + uy * vy) > 1e-3f * su * sv) {
        drawSkewed(tex, src, tw, th, size, transform, color, opacity, flipX, flipY);
        return;
    }
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, opacity);

    // e.g. a = 0 and b = 1 give ux 0 and uy -1, so the angle is -90 degrees, which SDL's clockwise
    // angles turn into a quarter turn counter-clockwise on screen, as in design space.
    const float angle = std::atan2(uy, ux);
    // The v axis with the rotation undone; its y part is negative when the transform mirrors the
    // picture vertically (e.g. a = 1, d = -1), which rotation alone cannot show, so it becomes a
    // vertical flip.
    const bool mirrored = (-vx * std::sin(angle) + vy * std::cos(angle)) < 0;
    // SDL rotates about the centre of dst, so dst is built around the transformed centre of the
    // quad.
    const SDL_FPoint centre = toTarget(transform, size.width / 2, size.height / 2);
    // e.g. a uniform scale of 2 on a 50 by 30 quad gives a 100 by 60 destination.
    const float dw = su * size.width, dh = sv * size.height;
    const SDL_FRect dst{centre.x - dw / 2, centre.y - dh / 2, dw, dh};
    int flip = SDL_FLIP_NONE;
    if (flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    // A requested vertical flip and a mirroring transform cancel out; the image flips only when
    // exactly one of them applies.
    if (flipY != mirrored) {
        flip |= SDL_FLIP_VERTICAL;
    }
    const double degrees = double(angle) * 180.0 / double(kPi);
    // The plain copy serves unrotated, unflipped quads; the rest rotate about the centre of dst,
    // since the centre argument is null.
    if (std::fabs(degrees) < 0.01 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(_renderer, tex, &src, &dst);
    } else {
        SDL_RenderCopyExF(_renderer, tex, &src, &dst, degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

// Draws the quad as two textured triangles with each corner placed by toTarget, so any affine
// transform, skew included, is followed exactly.
void SDLRenderer::drawSkewed(SDL_Texture* texture, const SDL_Rect& source, int textureWidth,
                             int textureHeight, const Size& size, const AffineTransform& transform,
                             const Color3B& color, uint8_t opacity, bool flipX, bool flipY)
{
    // Geometry takes its tint from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Texture coordinates are the pixel source divided by the texture size; e.g. src.x 16 and
    // src.w 16 in a 64-wide texture give u0 0.25 and u1 0.5.
    float u0 = float(source.x) / float(textureWidth);
    float u1 = float(source.x + source.w) / float(textureWidth);
    float v0 = float(source.y) / float(textureHeight);
    float v1 = float(source.y + source.h) / float(textureHeight);
    // Flips swap the coordinates, and the corner positions stay where the transform puts them.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    const SDL_Color tint{color.r, color.g, color.b, opacity};
    // Design y runs up while picture rows run down, so the corners at y 0 take v1 and those at the
    // full height take v0.
    const SDL_Vertex vertices[4] = {
        {toTarget(transform, 0, 0), tint, {u0, v1}},
        {toTarget(transform, size.width, 0), tint, {u1, v1}},
        {toTarget(transform, size.width, size.height), tint, {u1, v0}},
        {toTarget(transform, 0, size.height), tint, {u0, v0}},
    };
    // Two triangles, 0-1-2 and 0-2-3, that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
}

void SDLRenderer::drawSolidRect(const Size& size, const AffineTransform& transform,
                                const Color4B& color)
{
    if (color.a == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    // Without rotation or skew terms the quad stays an axis-aligned rect; min and fabs handle
    // negative scales that swap its corners, e.g. a = -1 puts p1.x left of p0.x.
    if (std::fabs(transform.b) < 1e-6f && std::fabs(transform.c) < 1e-6f) {
        const SDL_FPoint p0 = toTarget(transform, 0, 0);
        const SDL_FPoint p1 = toTarget(transform, size.width, size.height);
        const SDL_FRect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                             std::fabs(p1.y - p0.y)};
        SDL_RenderFillRectF(_renderer, &rect);
        return;
    }
    // Otherwise this is the same two-triangle quad as drawSkewed, untextured, so the vertex colour
    // is the fill.
    const SDL_Color fill{color.r, color.g, color.b, color.a};
    const SDL_Vertex vertices[4] = {
        {toTarget(transform, 0, 0), fill, {0, 0}},
        {toTarget(transform, size.width, 0), fill, {0, 0}},
        {toTarget(transform, size.width, size.height), fill, {0, 0}},
        {toTarget(transform, 0, size.height), fill, {0, 0}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, indices, 6);
}

void SDLRenderer::setClipRect(const Rect& worldRect)
{
    // An empty rect, as SoftwareCanvas passes after each frame, turns clipping off.
    if (worldRect.size.width <= 0 || worldRect.size.height <= 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // Edges are rounded outward so partly covered pixels stay visible, and the y edges swap
    // because design y grows upward; e.g. with height 600, a rect from y 100 to 200 clips target
    // rows 400 to 500.
    const int x0 = int(std::floor(worldRect.getMinX()));
    const int x1 = int(std::ceil(worldRect.getMaxX()));
    const int y0 = int(std::floor(_designSize.height - worldRect.getMaxY()));
    const int y1 = int(std::ceil(_designSize.height - worldRect.getMinY()));
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(_renderer, &clip);
}

}  // namespace cocos2d
