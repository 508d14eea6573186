// One line per screen and level: the class name a script uses with "goto", and
// the factory that builds its scene.
#include "SceneRegistry.h"

#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"
#include "screens/SetScene.h"
#include "levels/G01.h"
#include "levels/G06.h"
#include "levels/G10.h"
#include "levels/G11.h"
#include "levels/G12.h"
#include "levels/G13.h"
#include "levels/G14.h"
#include "levels/G15.h"
#include "levels/G20.h"
#include "levels/G21.h"
#include "levels/G22.h"
#include "levels/G23.h"
#include "levels/G24.h"
#include "levels/G27.h"
#include "levels/G29.h"
#include "levels/G30.h"
#include "levels/G31.h"
#include "levels/G32.h"
#include "levels/G36.h"
#include "levels/G37.h"
#include "levels/G38.h"
#include "levels/G39.h"
#include "levels/G40.h"
#include "levels/G47.h"
#include "screens/GameOver.h"
#include "screens/WinScene.h"
#include "screens/AnswerScene.h"
#include "screens/EndRegister.h"
#include "screens/Result.h"

// The entries are built once, on the first call, and SceneRegistry::scenes copies them into its
// sorted map. Because that copy uses emplace, a name listed twice here keeps its earlier factory.
const std::vector<SceneRegistry::Entry>& SceneRegistry::listedScenes() {
    // Each factory takes no arguments and must return a pointer that converts to cocos2d::Scene*.
    // GameOver::createScene needs an argument, so its entry wraps it in a lambda that passes 10.
    static const std::vector<Entry> scenes = {
        {"LoadingScene", &LoadingScene::createScene},
        {"MenuScene", &MenuScene::create},
        {"SetScene", &SetScene::create},
        {"G01", &G01::createScene},
        {"G06", &G06::createScene},
        {"G10", &G10::createScene},
        {"G11", &G11::createScene},
        {"G12", &G12::createScene},
        {"G13", &G13::createScene},
        {"G14", &G14::createScene},
        {"G15", &G15::createScene},
        {"G20", &G20::createScene},
        {"G21", &G21::createScene},
        {"G22", &G22::createScene},
        {"G23", &G23::createScene},
        {"G24", &G24::createScene},
        {"G27", &G27::createScene},
        {"G29", &G29::createScene},
        {"G30", &G30::createScene},
        {"G31", &G31::createScene},
        {"G32", &G32::createScene},
        {"G36", &G36::createScene},
        {"G37", &G37::createScene},
        {"G38", &G38::createScene},
        {"G39", &G39::createScene},
        {"G40", &G40::createScene},
        {"G47", &G47::createScene},
        {"GameOver", [] { return GameOver::createScene(10); }},
        {"WinScene", &WinScene::createScene},
        {"AnswerScene", &AnswerScene::create},
        {"Result", &Result::createScene},
        {"EndRegister", &EndRegister::createScene},
    };
    // The reference points at a function-local static, so it stays valid after this call for every
    // caller.
    return scenes;
}
