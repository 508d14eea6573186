#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "offerwall/HWAdapter.h"

// The offer-wall manager: reads which wall platforms to use ("wallConfig",
// when that is empty the bundled "HWdefaultConfig.txt"), makes one adapter
// per known platform (from its first entry), opens walls and keeps the points
// taken from the walls but not yet turned into coins ("HWSCORERECODE" in the
// native settings).
class HelloWorldManage {
public:
    static const char* const kScoreKey;

    // The one manager; made and started by the first call, later calls ignore
    // their arguments. A null window or view controller is a programming error.
    static HelloWorldManage* defaultManage(bool reviewFlag, void* window, void* viewController);
    static HelloWorldManage* defaultManage();

    // The adapter class of a platform is the platform's name followed by
    // "Adpter"; the game knows "AnAdpter". Tests add classes of their own.
    using AdapterFactory = std::function<std::unique_ptr<HWAdapter>()>;
    static void registerAdapterClass(const std::string& className, AdapterFactory make);

    void show(const std::string& platformName);
    void show();  // a platform chosen at random by the configured probabilities

    // Stored points, after asking every adapter to refresh (whose points
    // arrive at a later query).
    int queryScore();
    void addScore(int points);
    void expenseScore(int points);

    void reWork();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillResignActive();

    bool reviewFalg() const { return m_reviewFalg; }
    bool isDidFinishLoadConfig() const { return m_isDidFinishLoadConfig; }
    int randomCount() const { return m_randomCount; }
    const std::vector<std::unique_ptr<HWAdapter>>& platformsArr() const { return m_platformsArr; }

    // Forgets the manager, as a new launch would (tests).
    static void destroyInstance();

private:
    HelloWorldManage() = default;
    void work();
    void loadConfigData();
    bool parseConfig(const std::string& text);
    void createAdapters();
    int storedScore() const;
    void storeScore(long long points);

    bool m_reviewFalg = true;
    void* m_window = nullptr;
    void* m_viewController = nullptr;
    rapidjson::Document m_configData;
    bool m_isDidFinishLoadConfig = false;
    std::vector<std::unique_ptr<HWAdapter>> m_platformsArr;
    int m_randomCount = 0;
};
