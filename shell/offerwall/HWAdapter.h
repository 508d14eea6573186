#pragma once

#include <string>

#include <rapidjson/document.h>

// Base of the offer-wall platform adapters. The manager gives each adapter a
// slice [randomMin, randomMax) of 0..99 for the random choice of a wall.
class HWAdapter {
public:
    HWAdapter() = default;
    virtual ~HWAdapter() = default;
    HWAdapter(const HWAdapter&) = delete;
    HWAdapter& operator=(const HWAdapter&) = delete;

    // entry: this platform's object of the configuration's "platforms".
    virtual void initialize(const rapidjson::Value& entry, void* window, void* viewController);
    virtual void queryScore() {}
    // Points taken from the service go into the manager's store.
    virtual void expenseScore(int points);
    virtual void show() {}
    virtual void dismiss() {}
    virtual bool canShow(int r) const { return randomMin <= r && r < randomMax; }
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillResignActive() {}

    // "showProbability" as an integer from a number or numeric text; missing is 0.
    static int readProbability(const rapidjson::Value& entry);

    std::string platformName;
    int showProbability = 0;
    int randomMin = 0;
    int randomMax = 0;
    bool isShowing = false;
    bool isDidFinishInitialize = false;
};
