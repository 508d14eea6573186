/*
 * Records each Renderer call as a Call value in _calls, retaining every texture it names. A later
 * replay can then draw the frame after the scene has changed. reset, takeFrom and the destructor
 * are where those references are released or handed over. sameAs compares two recordings field by
 * field, comparing textures by pointer.
 */
#include "renderer/RecordingRenderer.h"

#include "base/Director.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {
bool sameTransform(const AffineTransform& a, const AffineTransform& b)
{
    // Exact float comparison: transforms that differ by any rounding count as different frames.
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
}  // namespace

RecordingRenderer::~RecordingRenderer()
{
    reset();
}

void RecordingRenderer::clear(const Color4B& color)
{
    _calls.push_back(Call{Kind::Clear, nullptr, Rect(), Size(), AffineTransform(), color, false, false});
}

void RecordingRenderer::drawTexture(Texture2D* texture, const Rect& source, const Size& size,
                                    const AffineTransform& transform, const Color3B& color, uint8_t opacity,
                                    bool flipX, bool flipY)
{
    if (texture) {
        // The reference is given back in reset, once per recorded call. A texture drawn three
        // times is retained three times and released three times.
        texture->retain();
    }
    // The opacity is kept in the alpha of the stored colour, and replay splits it out again.
    _calls.push_back(Call{Kind::Texture, texture, source, size, transform,
                          Color4B(color.r, color.g, color.b, opacity), flipX, flipY});
}

void RecordingRenderer::drawSolidRect(const Size& size, const AffineTransform& transform, const Color4B& color)
{
    _calls.push_back(Call{Kind::SolidRect, nullptr, Rect(), size, transform, color, false, false});
}

void RecordingRenderer::setClipRect(const Rect& worldRect)
{
    _calls.push_back(Call{Kind::Clip, nullptr, worldRect, Size(), AffineTransform(), Color4B(), false, false});
}

Size RecordingRenderer::getDesignSize() const
{
    // The size comes from the Director, since a recording has no target of its own.
    return Director::getInstance()->getWinSize();
}

void RecordingRenderer::reset()
{
    for (const Call& call : _calls) {
        if (call.texture) {
            call.texture->release();
        }
    }
    _calls.clear();
}

void RecordingRenderer::takeFrom(RecordingRenderer& other)
{
    // This recording's own references are released first. The swap then hands over the other's
    // references without retaining or releasing them again, and leaves the other holding this
    // recording's emptied list.
    reset();
    _calls.swap(other._calls);
}

bool RecordingRenderer::same(const Call& a, const Call& b)
{
    return a.kind == b.kind && a.texture == b.texture && a.rect == b.rect && a.size == b.size &&
           sameTransform(a.transform, b.transform) && a.color == b.color && a.flipX == b.flipX &&
           a.flipY == b.flipY;
}

bool RecordingRenderer::sameAs(const RecordingRenderer& other) const
{
    // Recordings of different lengths are told apart before any call is compared.
    if (_calls.size() != other._calls.size()) {
        return false;
    }
    for (size_t i = 0; i < _calls.size(); ++i) {
        if (!same(_calls[i], other._calls[i])) {
            return false;
        }
    }
    return true;
}

// The recording is not consumed, so it can be played any number of times. A null target draws
// nothing.
void RecordingRenderer::replay(Renderer* target) const
{
    if (!target) {
        return;
    }
    for (const Call& call : _calls) {
        switch (call.kind) {
        case Kind::Clear:
            target->clear(call.color);
            break;
        case Kind::Texture:
            target->drawTexture(call.texture, call.rect, call.size, call.transform,
                                Color3B(call.color.r, call.color.g, call.color.b), call.color.a, call.flipX,
                                call.flipY);
            break;
        case Kind::SolidRect:
            target->drawSolidRect(call.size, call.transform, call.color);
            break;
        case Kind::Clip:
            target->setClipRect(call.rect);
            break;
        }
    }
}

}  // namespace cocos2d
