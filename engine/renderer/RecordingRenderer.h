#pragma once

#include <vector>

#include "renderer/Renderer.h"

namespace cocos2d {

// A renderer that draws nothing and keeps the calls it got, so two frames can
// be compared call by call and a kept frame drawn again later (the window
// draws each frame so: the scene is recorded while the loop holds the game's
// state, and played into the display after it lets go). The textures it
// names stay alive while it holds them.
class RecordingRenderer : public Renderer {
public:
    RecordingRenderer() = default;
    ~RecordingRenderer() override;
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;

    void clear(const Color4B& color) override;
    void drawTexture(Texture2D* texture, const Rect& source, const Size& size, const AffineTransform& transform,
                     const Color3B& color, uint8_t opacity, bool flipX, bool flipY) override;
    void drawSolidRect(const Size& size, const AffineTransform& transform, const Color4B& color) override;
    void setClipRect(const Rect& worldRect) override;
    Size getDesignSize() const override;

    // Forgets the calls (and lets their textures go).
    void reset();
    // Takes over the other recording's calls; the other is left empty.
    void takeFrom(RecordingRenderer& other);
    // The same calls with the same arguments, in the same order.
    bool sameAs(const RecordingRenderer& other) const;
    // Makes the recorded calls on `target`.
    void replay(Renderer* target) const;
    size_t size() const { return _calls.size(); }

private:
    enum class Kind { Clear, Texture, SolidRect, Clip };
    struct Call {
        Kind kind;
        Texture2D* texture;
        Rect rect;
        Size size;
        AffineTransform transform;
        Color4B color;
        bool flipX;
        bool flipY;
    };
    static bool same(const Call& a, const Call& b);

    std::vector<Call> _calls;
};

}  // namespace cocos2d
