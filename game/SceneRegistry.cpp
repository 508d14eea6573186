#include "SceneRegistry.h"

#include <map>

namespace {

std::map<std::string, SceneRegistry::Factory>& table() {
    static std::map<std::string, SceneRegistry::Factory> scenes;
    return scenes;
}

}  // namespace

// The listed scenes join on first use rather than from static constructors,
// which a static library would not link in.
std::map<std::string, SceneRegistry::Factory>& SceneRegistry::scenes() {
    static bool listed = false;
    if (!listed) {
        listed = true;
        for (const Entry& e : listedScenes()) table().emplace(e.name, e.make);
    }
    return table();
}

void SceneRegistry::add(const std::string& name, Factory make) {
    scenes()[name] = std::move(make);
}

cocos2d::Scene* SceneRegistry::make(const std::string& name) {
    auto& all = scenes();
    auto it = all.find(name);
    if (it == all.end() || !it->second) return nullptr;
    return it->second();
}

bool SceneRegistry::has(const std::string& name) {
    return scenes().count(name) != 0;
}

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (const auto& kv : scenes()) out.push_back(kv.first);
    return out;
}
