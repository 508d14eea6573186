#pragma once

#include "2d/Layer.h"

namespace cocos2d {

// A solid rectangle; alpha is the node's opacity. Takes no touches.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(Renderer* renderer, const DrawContext& context) override;

    LayerColor();
    ~LayerColor() override;
};

}  // namespace cocos2d
