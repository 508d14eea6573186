#include "AdBannerView.h"
#include "AdInterstitialManager.h"
#include "AppController.h"
#include "DeviceInfo.h"
#include "FirstPushService.h"
#include "GameConfig.h"
#include "IpAndAreaTools.h"
#include "LaunchOptions.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "RootViewController.h"
#include "SecondPushService.h"
#include "ShareNative.h"
#include "ShellTestSupport.h"
#include "adSuperViewController.h"
#include "cocos2d.h"
#include "zuzided.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The game keeps what its launch creates for the whole process; a test that
// launches several times and resets the engine in between lets go of it.
bool launch(AppController* app, const LaunchOptions* options)
{
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler lifelong;
#endif
    return app->didFinishLaunchingWithOptions(options);
}

class AppControllerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AppController::shareInstance()->setClock([this] { return _clock; });
    }
    void TearDown() override
    {
        AppController::shareInstance()->setClock(nullptr);
        AppController::shareInstance()->isOutToGood = false;
        ShellTest::TearDown();
    }
    double _clock = 1000000.5;
};

TEST_F(AppControllerTest, BecomingActiveAppliesTheRatingTimeRule)
{
    struct Case {
        bool outToGood;
        bool hasOutSideTime;
        double secondsAway;
        bool showGoodAlert;
    } cases[] = {
        {false, true, 100, false},  // nobody went out to rate: nothing changes
        // Whole seconds, fractions cut off both times: 1000000 - 999980 = 20,
        // not more than 20; 1000000 - 999979 = 21.
        {true, true, 20.4, false},
        {true, true, 20.6, true},
        {true, false, 0, true},     // no date stored counts as 1970
    };
    PlatformDefaults* d = PlatformDefaults::getInstance();
    AppController* app = AppController::shareInstance();
    for (const Case& c : cases) {
        d->removeKey("OutSideTime");
        d->removeKey("ShowGoodAlert");
        if (c.hasOutSideTime) d->setDate("OutSideTime", _clock - c.secondsAway);
        app->isOutToGood = c.outToGood;
        int hooks = ShareNative::becameActiveCount();
        app->applicationDidBecomeActive();
        EXPECT_EQ(d->hasKey("ShowGoodAlert"), c.showGoodAlert) << c.outToGood << " " << c.secondsAway;
        EXPECT_FALSE(app->isOutToGood);
        EXPECT_EQ(ShareNative::becameActiveCount(), hooks + 1);
    }
}

TEST_F(AppControllerTest, LaunchSetsUpWindowGameAndNativeServices)
{
    // The region lookup stays on this machine.
    const std::string ipUrl = IpAndAreaTools::getIpUrl(), areaUrl = IpAndAreaTools::getAreaUrl();
    IpAndAreaTools::setEndpoints("http://127.0.0.1:9/server/myip.jsp", "http://127.0.0.1:9/service/getIpInfo.php?ip=");
    struct Case {
        const char* systemVersion;
        const char* addCoins;  // nullptr: not launched from a notification
        bool viewIsSubview;    // older systems take the view, newer the controller
        int coins;
    } cases[] = {
        {"5.1", "30", true, 30},
        {"6.0", nullptr, false, 0},
        {"8.0", "", false, 0},  // an empty amount credits nothing
    };
    AppController* app = AppController::shareInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemVersion);
        TearDown();
        SetUp();
        DeviceInfo::setSystemVersion(c.systemVersion);
        LaunchOptions options;
        if (c.addCoins) {
            options.fromLocalNotification = true;
            options.notificationUserInfo["addCoins"] = c.addCoins;
        }
        ASSERT_TRUE(launch(app, &options));
        EXPECT_EQ(GameConfig::getInstance()->getLeftCoins(), c.coins);

        ASSERT_NE(app->window, nullptr);
        RootViewController* root = app->viewController();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(app->window->keyAndVisible);
        EXPECT_TRUE(app->statusBarHidden());
        EXPECT_TRUE(root->wantsFullScreenLayout);
        EXPECT_EQ(root->view, cocos2d::Director::getInstance()->getOpenGLView());
        EXPECT_EQ(app->window->rootViewController == root, !c.viewIsSubview);
        EXPECT_EQ(app->window->subviews.size(), c.viewIsSubview ? 1u : 0u);
        EXPECT_TRUE(app->engineStarted());

        // Then the native services, on the game that now runs.
        zuzided* z = zuzided::shareApplication();
        EXPECT_EQ(z->showViewController, static_cast<void*>(root));
        EXPECT_EQ(z->rootWindow, static_cast<void*>(app->window.get()));
        EXPECT_EQ(z->rootLauchOption, &options);
        auto banner = AdBannerView::current();
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->hasSuperview());
        EXPECT_TRUE(AdInterstitialManager::getInstance()->hasDefaultInterstitial());
        EXPECT_EQ(FirstPushService::appId(), "100900000017");
        EXPECT_TRUE(SecondPushService::isSetUp());
        EXPECT_EQ(ShareNative::appKey(), PlatformUtil::kAppKey);
        z->rootLauchOption = nullptr;
    }
    IpAndAreaTools::setEndpoints(ipUrl, areaUrl);
}

TEST_F(AppControllerTest, OrientationAnswers)
{
    RootViewController root;
    adSuperViewController ads;
    for (int o = 1; o <= 4; ++o) {
        EXPECT_EQ(root.shouldAutorotateToInterfaceOrientation(o), o <= 2) << o;
        EXPECT_EQ(ads.shouldAutorotateToInterfaceOrientation(o), o >= 3) << o;
        // From version 6 the platform reads a mask with a bit per orientation:
        // portrait and both landscapes, never upside down.
        const bool allowed = o != RootViewController::PORTRAIT_UPSIDE_DOWN;
        EXPECT_EQ((root.supportedInterfaceOrientations() >> o & 1) == 1, allowed) << o;
        EXPECT_EQ((ads.supportedInterfaceOrientations() >> o & 1) == 1, allowed) << o;
    }
    EXPECT_TRUE(root.prefersStatusBarHidden());
}

}  // namespace
