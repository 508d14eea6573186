#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cocos2d.h"

// A clean launch for every test: fresh engine, empty store in a temporary
// directory, no online parameters, new GameConfig and PlatformUtil, and a
// fake native side that reports the network up.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hands `json` (an object) to the analytics kit as its online parameters
    // and lets it load them. Does not touch GameConfig's ready flag.
    void loadOnlineParams(const std::string& json);
    // Runs frames of `dt` until `seconds` of game time have passed.
    void runFor(float seconds, float dt = 1.0f / 60);
    // Seconds of game time since SetUp.
    float now() const { return _now; }
    // What the store's file on disk holds under `key`, as a restarted game
    // would read it ("(nothing)" when the key is not there).
    static std::string saved(const char* key);

    std::string _dir;
    float _now = 0;
};

// Notes the game time of every "jump".
class JumpRecorder : public cocos2d::Ref {
public:
    explicit JumpRecorder(const float* clock);
    ~JumpRecorder() override;
    void onJump(cocos2d::Ref*);
    std::vector<float> times;

private:
    const float* _clock;
};
