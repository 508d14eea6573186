#pragma once

#include <cstddef>
#include <string>

#include "Script.h"

// Runs a checked script against the running game between frames: headless at
// a fixed step of 1/60 s, in a window in real time. Result: 0 when every command ran and every expectation held,
// 1 at the first expectation that failed (one line on standard error: where,
// what was expected, what was seen), 2 for a command that cannot run (an
// unknown scene or native event).
class ScriptDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60;
    // The design screen that `expect on-screen` holds labels to.
    static constexpr float kScreenWidth = 640, kScreenHeight = 1136;

    // Fixed: frames of kFrameTime as fast as the machine allows (headless).
    // Real: the window's own frames in real time; `wait S` lasts S seconds.
    enum class Clock { Fixed, Real };

    // Relative screenshot and dump files land in `outputDir`.
    explicit ScriptDriver(std::string outputDir, Clock clock = Clock::Fixed);

    // What can be checked before the game starts (scene names): false with
    // "<file>:<line>: <reason>: <line>" in `error`.
    static bool check(const Script& script, std::string* error);

    // Runs the first frame, then the script.
    int run(const Script& script);

    // How long, in real time, a headless frame waits for the responses in
    // flight. Each request ends within its own time limits (seconds), so only
    // a fault gets here.
    static constexpr double kResponseWaitLimit = 60;

private:
    enum Outcome { Ok = 0, Failed = 1, Bad = 2 };

    Outcome execute(const Script& script, const ScriptCommand& c);
    Outcome fail(const Script& script, const ScriptCommand& c, const std::string& message);
    Outcome bad(const Script& script, const ScriptCommand& c, const std::string& message);

    Outcome monkey(const Script& script, const ScriptCommand& c);
    // Replaces the running scene with a new one of that name; false when none can be built.
    bool show(const std::string& sceneName);
    // Runs `count` frames: headless, each of kFrameTime, and none of them
    // before every HTTP request in flight has its response (unless the script
    // said `http-replies live`); in a window, count * kFrameTime of real time.
    void frames(long count);
    bool windowClosed() const;
    void touch(int phase, float x, float y);  // 0 down, 1 move, 2 up; one frame each
    // Down, a move every frame along the line for `seconds`, a second move at the end, up.
    void drag(double x1, double y1, double x2, double y2, double seconds);
    std::string outputPath(const std::string& name) const;

    std::string _outputDir;
    Clock _clock;
    // How many of the opened addresses earlier `expect url` checks have seen.
    size_t _urlsSeen = 0;
    // Headless frames wait for the responses in flight (`http-replies wait`).
    bool _awaitResponses = true;
    // Requests were still in flight after kResponseWaitLimit: the command
    // that ran the frame fails.
    size_t _stalledRequests = 0;
};
