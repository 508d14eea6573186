#include "screens/MenuScene.h"

USING_NS_CC;

MenuScene::~MenuScene() = default;

bool MenuScene::init()
{
    return Scene::init();
}
