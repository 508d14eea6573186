#include "levels/PlayOrder.h"

#include <cstdio>

#include "cocos2d.h"
#include "levels/G10.h"
#include "screens/WinScene.h"

using cocos2d::log;

// When a level class lands, its row gets its factory (and SceneList.cpp a line).
const std::vector<PlayOrder::Entry>& PlayOrder::entries() {
    static const std::vector<Entry> order = {
        {1, "G01", 1, "G02", nullptr},
        {2, "G02", 2, "G12", nullptr},
        {3, "G12", 12, "G22", nullptr},
        {4, "G22", 22, "G20", nullptr},
        {5, "G20", 20, "G06", nullptr},
        {6, "G06", 6, "G29", nullptr},
        {7, "G29", 29, "G03", nullptr},
        {8, "G03", 3, "G47", nullptr},
        {9, "G47", 47, "G10", nullptr},
        {10, "G10", 10, "G11", &G10::createScene},
        {11, "G11", 11, "G08", nullptr},
        {12, "G08", 8, "G13", nullptr},
        {13, "G13", 13, "G14", nullptr},
        {14, "G14", 14, "G15", nullptr},
        {15, "G15", 15, "G16", nullptr},
        {16, "G16", 16, "G30", nullptr},
        {17, "G30", 30, "G18", nullptr},
        {18, "G18", 18, "G18_01", nullptr},
        {18, "G18_01", 18, "G18_02", nullptr},
        {18, "G18_02", 18, "G19", nullptr},
        {19, "G19", 19, "G05", nullptr},
        {20, "G05", 5, "G21", nullptr},
        {21, "G21", 21, "G04", nullptr},
        {22, "G04", 4, "G23", nullptr},
        {23, "G23", 23, "G24", nullptr},
        {24, "G24", 24, "G25", nullptr},
        {25, "G25", 25, "G25_1", nullptr},
        {25, "G25_1", 0, "G26", nullptr},
        {26, "G26", 26, "G27", nullptr},
        {27, "G27", 27, "G28", nullptr},
        {28, "G28", 28, "G07", nullptr},
        {29, "G07", 7, "G17", nullptr},
        {30, "G17", 17, "G31", nullptr},
        {31, "G31", 31, "G32", nullptr},
        {32, "G32", 32, "G33", nullptr},
        {33, "G33", 33, "G34", nullptr},
        {34, "G34", 34, "G35", nullptr},
        {35, "G35", 35, "G36", nullptr},
        {36, "G36", 36, "G37", nullptr},
        {37, "G37", 37, "G38", nullptr},
        {38, "G38", 38, "G39", nullptr},
        {39, "G39", 39, "G40", nullptr},
        {40, "G40", 40, "G41", nullptr},
        {41, "G41", 41, "G42", nullptr},
        {42, "G42", 42, "G43", nullptr},
        {43, "G43", 43, "G44", nullptr},
        {44, "G44", 44, "G45", nullptr},
        {45, "G45", 45, "G46", nullptr},
        {46, "G46", 46, "G09", nullptr},
        {47, "G09", 9, "G48", nullptr},
        {48, "G48", 48, "G49", nullptr},
        {49, "G49", 49, "G50", nullptr},
        {50, "G50", 50, "WinScene", nullptr},
    };
    return order;
}

const PlayOrder::Entry* PlayOrder::find(const std::string& className) {
    for (const Entry& e : entries()) {
        if (className == e.className) return &e;
    }
    return nullptr;
}

cocos2d::Scene* PlayOrder::createScene(const std::string& className) {
    if (className == "WinScene") return WinScene::createScene();
    const Entry* entry = find(className);
    if (!entry) {
        log("PlayOrder: no level named %s", className.c_str());
        return nullptr;
    }
    if (!entry->createScene) {
        log("PlayOrder: %s is not in the game yet", className.c_str());
        return nullptr;
    }
    return entry->createScene();
}

cocos2d::Scene* PlayOrder::createNextScene(const std::string& className) {
    const Entry* entry = find(className);
    if (!entry) {
        log("PlayOrder: %s has no successor", className.c_str());
        return nullptr;
    }
    return createScene(entry->next);
}

cocos2d::Scene* PlayOrder::createSceneForLevelId(int levelId) {
    if (levelId < 1 || levelId > 50) return nullptr;
    char name[8];
    std::snprintf(name, sizeof name, "G%02d", levelId);
    return createScene(name);
}
