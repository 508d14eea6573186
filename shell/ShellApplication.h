#pragma once

#include <functional>

#include "cocos2d.h"

struct LaunchOptions;

// The phone's application object on the desktop: the program's entry runs
// it with AppController as the application delegate. The desktop engine
// reports its window's minimise and restore to the engine's application
// object; this object takes that place once the game has launched and hands
// the events to AppController, as the phone's platform does.
class ShellApplication : public cocos2d::Application {
public:
    // Launches through AppController. False when the game did not start.
    static bool launch(const LaunchOptions* launchOptions);

    // The window program: launch, then frames paced at the engine's interval
    // until the window is closed (or, given `drive`, for as long as it runs
    // the frames itself, its result the exit status); then the application's
    // will-terminate event. Returns the exit status (2 when no window could be
    // opened).
    static int main(const LaunchOptions* launchOptions, const std::function<int()>& drive = nullptr);
    // The end of the window program once its window is closed: the
    // application's will-terminate event, then every panel and node let go.
    static void terminate();
    // Every panel and node let go, the window with them.
    static void tearDown();

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
