// One line per screen and level: the class name a script uses with "goto", and
// the factory that builds its scene.
#include "SceneRegistry.h"

#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"
#include "screens/SetScene.h"
#include "levels/G10.h"
#include "screens/GameOver.h"
#include "screens/WinScene.h"

const std::vector<SceneRegistry::Entry>& SceneRegistry::listedScenes() {
    static const std::vector<Entry> scenes = {
        {"LoadingScene", &LoadingScene::createScene},
        {"MenuScene", &MenuScene::create},
        {"SetScene", &SetScene::create},
        {"G10", &G10::createScene},
        {"GameOver", [] { return GameOver::createScene(10); }},
        {"WinScene", &WinScene::createScene},
    };
    return scenes;
}
