// One line per screen and level: the class name a script uses with "goto", and
// the factory that builds its scene.
#include "SceneRegistry.h"

const std::vector<SceneRegistry::Entry>& SceneRegistry::listedScenes() {
    static const std::vector<Entry> scenes = {
    };
    return scenes;
}
