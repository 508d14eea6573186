#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cocos2d {
class Scene;
}

// Every screen and level by class name, so that a test script can jump straight
// to one ("goto G18_01"). The list itself is in SceneList.cpp.
class SceneRegistry {
public:
    using Factory = std::function<cocos2d::Scene*()>;

    // Adding a name again replaces its factory.
    static void add(const std::string& name, Factory make);
    // A new scene (autoreleased, as the factory returns it), or null for an unknown name.
    static cocos2d::Scene* make(const std::string& name);
    static bool has(const std::string& name);
    // Sorted.
    static std::vector<std::string> names();

private:
    static std::map<std::string, Factory>& scenes();

    struct Entry {
        const char* name;
        Factory make;
    };
    static const std::vector<Entry>& listedScenes();  // SceneList.cpp
};
