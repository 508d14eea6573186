#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Notifications.h"

namespace cocos2d {
class Application;
class GLView;
}  // namespace cocos2d
class RootViewController;
struct LaunchOptions;

// The application delegate of the phone's application framework: launches
// the game (the coins of a launching notification first, then the sharing
// service, the window and the engine's view, the engine with the game's own
// AppDelegate, and the native services of zuzided) and passes the
// application's events on.
class AppController {
public:
    // The application window. On the desktop the engine's view is the real
    // window (or nothing visible, headless); this keeps the platform's view
    // of it: its bounds in points and what hangs in it.
    struct Window {
        float x = 0, y = 0, width = 0, height = 0;
        RootViewController* rootViewController = nullptr;
        std::vector<const void*> subviews;
        bool keyAndVisible = false;
    };

    static AppController* shareInstance();
    // The engine's application object: the game's AppDelegate, one per
    // process, created with the first launch and kept until the process ends.
    static cocos2d::Application* engineApplication();

    std::unique_ptr<Window> window;
    RootViewController* viewController() const { return m_viewController.get(); }
    bool isOutToGood = false;

    // The platform's application events.
    bool didFinishLaunchingWithOptions(const LaunchOptions* launchOptions);
    bool openURL(const std::string& url, const std::string& sourceApplication);
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
    void didReceiveRemoteNotification(const Notifications::UserInfo& userInfo);
    void applicationWillResignActive() {}
    // Going to the background and the end of the program are the last sure
    // chances to write what an earlier write could not: both stores write
    // what is unsaved.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning() {}

    // Offered; nothing in the game calls it.
    void test();

    // Whether the engine's application reported a good start.
    bool engineStarted() const { return m_engineStarted; }
    bool statusBarHidden() const { return m_statusBarHidden; }

    // Driver events for the application's life: app-background,
    // app-foreground, app-active, app-terminate, open-url URL, check-coins N.
    static void installEvents();

    // Seconds since 1970; replaceable so the rating-time rule can be tested.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    AppController() = default;
    double now() const;
    cocos2d::GLView* createEngineView();
    void saveUnsaved();

    std::unique_ptr<RootViewController> m_viewController;
    std::function<double()> m_clock;
    bool m_engineStarted = false;
    bool m_statusBarHidden = false;
};
