/*
 * Holds the play order as one table and builds scenes from it. Each row gives the title position,
 * the class name, the reported level id, the successor's name and a factory. find scans the rows
 * by class name. createScene and createNextScene go through find, with createNextScene following a
 * row's next, and createSceneForLevelId first turns an id into a G-number class name. Every miss
 * is logged and gives null, except an id out of range, which gives null silently.
 */
#include "levels/PlayOrder.h"

#include <cstdio>

#include "cocos2d.h"
#include "levels/G01.h"
#include "levels/G05.h"
#include "levels/G06.h"
#include "levels/G07.h"
#include "levels/G08.h"
#include "levels/G10.h"
#include "levels/G11.h"
#include "levels/G12.h"
#include "levels/G13.h"
#include "levels/G14.h"
#include "levels/G15.h"
#include "levels/G18.h"
#include "levels/G18_01.h"
#include "levels/G18_02.h"
#include "levels/G20.h"
#include "levels/G21.h"
#include "levels/G22.h"
#include "levels/G23.h"
#include "levels/G24.h"
#include "levels/G27.h"
#include "levels/G28.h"
#include "levels/G29.h"
#include "levels/G30.h"
#include "levels/G31.h"
#include "levels/G32.h"
#include "levels/G36.h"
#include "levels/G37.h"
#include "levels/G38.h"
#include "levels/G39.h"
#include "levels/G40.h"
#include "levels/G44.h"
#include "levels/G45.h"
#include "levels/G46.h"
#include "levels/G47.h"
#include "levels/G48.h"
#include "levels/G49.h"
#include "levels/G50.h"
#include "levels/G02.h"
#include "levels/G03.h"
#include "levels/G04.h"
#include "levels/G16.h"
#include "levels/G17.h"
#include "levels/G34.h"
#include "levels/G41.h"
#include "levels/G42.h"
#include "levels/G09.h"
#include "levels/G19.h"
#include "levels/G25.h"
#include "levels/G25_1.h"
#include "levels/G26.h"
#include "levels/G33.h"
#include "levels/G35.h"
#include "levels/G43.h"
#include "screens/WinScene.h"

using cocos2d::log;

// When a level class lands, its row gets its factory (and SceneList.cpp a line).
const std::vector<PlayOrder::Entry>& PlayOrder::entries() {
    // Built once, on the first call, and returned by reference afterwards. Each row's next is the
    // className of the row below it, and the last row's next is WinScene, so createNextScene walks
    // the rows from top to bottom. Position 18 repeats for G18 and its two follow-ups, and
    // position 25 for G25 and G25_1. The level id matches the class's number except for G25_1,
    // whose 0 means it never reports one.
    static const std::vector<Entry> order = {
        {1, "G01", 1, "G02", &G01::createScene},
        {2, "G02", 2, "G12", &G02::createScene},
        {3, "G12", 12, "G22", &G12::createScene},
        {4, "G22", 22, "G20", &G22::createScene},
        {5, "G20", 20, "G06", &G20::createScene},
        {6, "G06", 6, "G29", &G06::createScene},
        {7, "G29", 29, "G03", &G29::createScene},
        {8, "G03", 3, "G47", &G03::createScene},
        {9, "G47", 47, "G10", &G47::createScene},
        {10, "G10", 10, "G11", &G10::createScene},
        {11, "G11", 11, "G08", &G11::createScene},
        {12, "G08", 8, "G13", &G08::createScene},
        {13, "G13", 13, "G14", &G13::createScene},
        {14, "G14", 14, "G15", &G14::createScene},
        {15, "G15", 15, "G16", &G15::createScene},
        {16, "G16", 16, "G30", &G16::createScene},
        {17, "G30", 30, "G18", &G30::createScene},
        {18, "G18", 18, "G18_01", &G18::createScene},
        {18, "G18_01", 18, "G18_02", &G18_01::createScene},
        {18, "G18_02", 18, "G19", &G18_02::createScene},
        {19, "G19", 19, "G05", &G19::createScene},
        {20, "G05", 5, "G21", &G05::createScene},
        {21, "G21", 21, "G04", &G21::createScene},
        {22, "G04", 4, "G23", &G04::createScene},
        {23, "G23", 23, "G24", &G23::createScene},
        {24, "G24", 24, "G25", &G24::createScene},
        {25, "G25", 25, "G25_1", &G25::createScene},
        {25, "G25_1", 0, "G26", &G25_1::createScene},
        {26, "G26", 26, "G27", &G26::createScene},
        {27, "G27", 27, "G28", &G27::createScene},
        {28, "G28", 28, "G07", &G28::createScene},
        {29, "G07", 7, "G17", &G07::createScene},
        {30, "G17", 17, "G31", &G17::createScene},
        {31, "G31", 31, "G32", &G31::createScene},
        {32, "G32", 32, "G33", &G32::createScene},
        {33, "G33", 33, "G34", &G33::createScene},
        {34, "G34", 34, "G35", &G34::createScene},
        {35, "G35", 35, "G36", &G35::createScene},
        {36, "G36", 36, "G37", &G36::createScene},
        {37, "G37", 37, "G38", &G37::createScene},
        {38, "G38", 38, "G39", &G38::createScene},
        {39, "G39", 39, "G40", &G39::createScene},
        {40, "G40", 40, "G41", &G40::createScene},
        {41, "G41", 41, "G42", &G41::createScene},
        {42, "G42", 42, "G43", &G42::createScene},
        {43, "G43", 43, "G44", &G43::createScene},
        {44, "G44", 44, "G45", &G44::createScene},
        {45, "G45", 45, "G46", &G45::createScene},
        {46, "G46", 46, "G09", &G46::createScene},
        {47, "G09", 9, "G48", &G09::createScene},
        {48, "G48", 48, "G49", &G48::createScene},
        {49, "G49", 49, "G50", &G49::createScene},
        {50, "G50", 50, "WinScene", &G50::createScene},
    };
    return order;
}

const PlayOrder::Entry* PlayOrder::find(const std::string& className) {
    for (const Entry& e : entries()) {
        // A linear scan in which the first row with a matching name wins.
        if (className == e.className) return &e;
    }
    return nullptr;
}

cocos2d::Scene* PlayOrder::createScene(const std::string& className) {
    // WinScene is tested before the lookup because it has no row of its own.
    if (className == "WinScene") return WinScene::createScene();
    const Entry* entry = find(className);
    if (!entry) {
        log("PlayOrder: no level named %s", className.c_str());
        return nullptr;
    }
    // A row whose factory is null is found but builds nothing.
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
    // For G50 the next name is WinScene, which createScene handles in its special case.
    return createScene(entry->next);
}

cocos2d::Scene* PlayOrder::createSceneForLevelId(int levelId) {
    // The range check keeps the formatted name at three characters, so eight bytes are enough.
    if (levelId < 1 || levelId > 50) return nullptr;
    char name[8];
    // Id 7 gives G07, which plays at position 29; suffixed classes such as G18_01 and G25_1 cannot
    // be reached by id.
    std::snprintf(name, sizeof name, "G%02d", levelId);
    return createScene(name);
}
