#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class Scene;
}

// The order in which the questions are played, and the level table that
// maps a level id back to its class. A class that is not written yet has no
// factory: the level before it stays where it is, and the level table builds
// nothing for its id.
class PlayOrder {
public:
    using SceneFactory = cocos2d::Scene* (*)();

    struct Entry {
        int position;           // the number at the start of the title
        const char* className;
        int levelId;            // reported on a wrong answer; 0: never reports one
        const char* next;       // successor class; "WinScene" after the last question
        SceneFactory createScene;
    };

    static const std::vector<Entry>& entries();
    static const Entry* find(const std::string& className);

    // A new scene of `className` (a level of the table or "WinScene"), or
    // null, with a log line, when that class has no factory.
    static cocos2d::Scene* createScene(const std::string& className);
    // The scene of the successor of `className`, or null (logged).
    static cocos2d::Scene* createNextScene(const std::string& className);
    // The level table: level id 1 to 50 gives the scene of G01 ... G50; any
    // other id, or a class not written yet, gives null.
    static cocos2d::Scene* createSceneForLevelId(int levelId);
};
