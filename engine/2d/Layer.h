#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Event;
class Touch;

// A window-sized node placed by its lower-left corner. The touch handlers
// are for the game to bind to a listener of its own; a layer registers
// nothing by itself.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    Layer();
    ~Layer() override;
};

}  // namespace cocos2d
