#pragma once

#include "cocos2d.h"

// A pop-up: the screen dimmed, a frame in the middle and a menu for the
// subclass's buttons. It claims no touch of its own, so whatever its buttons
// do not take still reaches the screen beneath.
class ModalLayer : public cocos2d::Layer {
public:
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    cocos2d::Menu* getMenu() const { return _menu; }

protected:
    cocos2d::LayerColor* _dimLayer = nullptr;
    cocos2d::Menu* _menu = nullptr;
};
