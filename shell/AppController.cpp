#include "AppController.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "AdPushStandIns.h"
#include "AppDelegate.h"
#include "Bridge.h"
#include "DeviceInfo.h"
#include "GameConfig.h"
#include "LaunchOptions.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "RootViewController.h"
#include "ShareNative.h"
#include "StandInControl.h"
#include "cocos2d.h"
#include "zuzided.h"

namespace {

// The engine view's settings, as the phone's OpenGL ES view takes them.
struct EngineViewSettings {
    const char* pixelFormat = "RGBA8";
    unsigned depthFormat = 0x88F0;  // 24-bit depth with 8-bit stencil
    bool preserveBackbuffer = false;
    bool multiSampling = false;
    int samples = 0;
};

AppDelegate* s_engineApplication = nullptr;

}  // namespace

AppController* AppController::shareInstance()
{
    static AppController* instance = new AppController();
    return instance;
}

cocos2d::Application* AppController::engineApplication() { return s_engineApplication; }

double AppController::now() const
{
    if (m_clock) return m_clock();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

cocos2d::GLView* AppController::createEngineView()
{
    EngineViewSettings settings;
    cocos2d::log("engine view: %s, depth 0x%X, preserve %d, multisampling %d, %d samples", settings.pixelFormat,
                 settings.depthFormat, settings.preserveBackbuffer, settings.multiSampling, settings.samples);
    if (!standin::isWindowed()) return cocos2d::GLView::createHeadless("ZivaraQuiz");
    cocos2d::GLView* view = cocos2d::GLView::createWindow("ZivaraQuiz");
    if (!view) cocos2d::log("AppController: no window could be opened");
    return view;
}

bool AppController::didFinishLaunchingWithOptions(const LaunchOptions* launchOptions)
{
    // The platform knows its delegate from the start: tokens and remote
    // messages come back here.
    Notifications::setTokenHandler(
        [this](const std::string& token) { didRegisterForRemoteNotificationsWithDeviceToken(token); });
    Notifications::setRemoteNotificationHandler(
        [this](const Notifications::UserInfo& info) { didReceiveRemoteNotification(info); });
    installEvents();
    standin::installAdAndPushEvents();
    // The game hears of every native-settings write, to tell the player when
    // progress could not be saved.
    PlatformDefaults::getInstance()->setSaveObserver([](bool saved) { nativeOnSettingsSaved(saved); });

    // 1. Coins of the local notification the game was launched from, before
    // any window, view or game object exists.
    if (launchOptions && launchOptions->fromLocalNotification)
        zuzided::shareApplication()->recieveLoacalNotification(&launchOptions->notificationUserInfo);

    // 2. The sharing service's native side.
    ShareNative::setAppKey(PlatformUtil::kAppKey);
    ShareNative::openSingleSignOnForSina("");
    ShareNative::allowQQLoginInWebView(true);

    // 3. The window, as large as the screen.
    DeviceInfo::Frame screen = DeviceInfo::applicationFrame();
    window.reset(new Window());
    window->width = screen.width;
    window->height = screen.height;

    // 4. The engine's view.
    cocos2d::GLView* engineView = createEngineView();

    // 5. The root view controller, whose view is the engine's view.
    m_viewController.reset(new RootViewController());
    m_viewController->wantsFullScreenLayout = true;
    m_viewController->view = engineView;

    // 6. Older systems take the view itself, newer ones the controller.
    if (DeviceInfo::systemVersionNumber() < 6.0f)
        window->subviews.push_back(m_viewController->view);
    else
        window->rootViewController = m_viewController.get();

    // 7, 8.
    window->keyAndVisible = true;
    m_statusBarHidden = true;

    // 9. The engine and, inside its start, the game.
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (engineView) director->setOpenGLView(engineView);
    if (!s_engineApplication) s_engineApplication = new AppDelegate();
    m_engineStarted = s_engineApplication->applicationDidFinishLaunching();
    if (!m_engineStarted) cocos2d::log("AppController: the game did not start; its frames will not run");

    // 10. The native services.
    zuzided* z = zuzided::shareApplication();
    z->showViewController = m_viewController.get();
    z->initBannerAdView();
    z->initFullIntersititialView();
    z->rootLauchOption = launchOptions;
    z->rootWindow = window.get();
    z->initFirstPushService();
    z->initSecondPushService(launchOptions);
    return true;
}

bool AppController::openURL(const std::string& url, const std::string& /*sourceApplication*/)
{
    return ShareNative::handleOpenURL(url);
}

void AppController::applicationDidBecomeActive()
{
    if (isOutToGood) {
        PlatformDefaults* d = PlatformDefaults::getInstance();
        long long current = static_cast<long long>(std::floor(now()));
        long long outside = static_cast<long long>(std::floor(d->getDate("OutSideTime", 0)));
        if (current - outside > 20) d->setBool("ShowGoodAlert", true);
    }
    isOutToGood = false;
    ShareNative::applicationDidBecomeActive();
}

void AppController::applicationDidEnterBackground()
{
    saveUnsaved();
    if (s_engineApplication) s_engineApplication->applicationDidEnterBackground();
}

void AppController::applicationWillTerminate() { saveUnsaved(); }

void AppController::saveUnsaved()
{
    // The store first, as at the 30-second check: coins credited for
    // offer-wall points reach the disk before the points leave the settings.
    cocos2d::UserDefault::getInstance()->flush();
    PlatformDefaults::getInstance()->flush();
}

void AppController::applicationWillEnterForeground()
{
    if (s_engineApplication) s_engineApplication->applicationWillEnterForeground();
}

void AppController::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token)
{
    zuzided::shareApplication()->registerDeviceToken(token);
    cocos2d::log("214");
}

void AppController::didReceiveRemoteNotification(const Notifications::UserInfo& userInfo)
{
    zuzided::shareApplication()->handleRemoteNotication(userInfo);
}

void AppController::test() { zuzided::shareApplication()->showFullIntersititialView(); }

void AppController::installEvents()
{
    using Args = std::vector<std::string>;
    auto simple = [](const char* name, void (AppController::*event)()) {
        standin::registerNativeEvent(name, [event](const Args& a, std::string* e) {
            if (!a.empty()) {
                if (e) *e = "takes no arguments";
                return false;
            }
            (AppController::shareInstance()->*event)();
            return true;
        });
    };
    simple("app-background", &AppController::applicationDidEnterBackground);
    simple("app-active", &AppController::applicationDidBecomeActive);
    simple("app-terminate", &AppController::applicationWillTerminate);
    // Coming back to the front: the platform follows with "became active".
    standin::registerNativeEvent("app-foreground", [](const Args& a, std::string* e) {
        if (!a.empty()) {
            if (e) *e = "takes no arguments";
            return false;
        }
        AppController::shareInstance()->applicationWillEnterForeground();
        AppController::shareInstance()->applicationDidBecomeActive();
        return true;
    });
    standin::registerNativeEvent("check-coins", [](const Args& a, std::string* e) {
        int seen = GameConfig::getInstance()->getLeftCoins();
        if (a.size() == 1 && a[0] == std::to_string(seen)) return true;
        if (e) *e = a.size() != 1 ? "usage: check-coins N" : "the balance is " + std::to_string(seen) + ", expected " + a[0];
        return false;
    });
    standin::registerNativeEvent("open-url", [](const Args& a, std::string* e) {
        if (a.size() != 1) {
            if (e) *e = "usage: open-url URL";
            return false;
        }
        bool handled = AppController::shareInstance()->openURL(a[0], "");
        cocos2d::log("open-url %s: %s", cocos2d::escapeForLog(a[0]).c_str(), handled ? "handled" : "not handled");
        return true;
    });
}
