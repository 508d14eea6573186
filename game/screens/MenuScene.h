#pragma once

#include "cocos2d.h"

// The home screen. For now an empty scene that the loading screen fades to.
class MenuScene : public cocos2d::Scene {
public:
    CREATE_FUNC(MenuScene);

    ~MenuScene() override;

    bool init() override;
};
