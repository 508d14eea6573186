#pragma once

#include <string>

#include <gtest/gtest.h>

#include "StandInControl.h"

// A clean launch of the native side for every test: fresh engine, stores in a
// temporary directory, stand-ins back to their headless defaults with the
// network up, no offer-wall manager, no online parameters.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames as the program runs them: the director's frame, then the
    // stand-ins' tick (which keeps going while the director is paused).
    void runFor(float seconds, float dt = 1.0f / 60);
    void loadOnlineParams(const std::string& json);
    // Where the bundled "HWdefaultConfig.txt" is looked for; empty: none.
    void useResourceDir(const std::string& dir);
    void writeFile(const std::string& name, const std::string& text);

    int overlayCount(const std::string& kind) const;
    std::string overlayText(const std::string& kind, size_t index) const;
    bool event(const std::string& name, const std::vector<std::string>& args = {});

    std::string _dir;
};
