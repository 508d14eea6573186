// One line per screen and level: the class name a script uses with "goto", and
// the factory that builds its scene.
#include "SceneRegistry.h"

#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"

const std::vector<SceneRegistry::Entry>& SceneRegistry::listedScenes() {
    static const std::vector<Entry> scenes = {
        {"LoadingScene", &LoadingScene::createScene},
        {"MenuScene", &MenuScene::create},
    };
    return scenes;
}
