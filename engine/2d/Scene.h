#pragma once

#include "2d/Node.h"

namespace cocos2d {

// The root of what is on screen: window-sized, placed by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);

    Scene();
    ~Scene() override;
};

}  // namespace cocos2d
