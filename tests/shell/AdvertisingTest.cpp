#include "AdBannerView.h"
#include "AdInterstitialManager.h"
#include "AdNetworkInterstitial.h"
#include "AdPushStandIns.h"
#include "Bridge.h"
#include "DeviceInfo.h"
#include "GameConfig.h"
#include "NativeRandom.h"
#include "OverlayHost.h"
#include "ShellTestSupport.h"
#include "SocialUtils.h"
#include "cocos2d.h"
#include "testing/EngineTesting.h"
#include "zuzided.h"

namespace {

class AdvertisingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        standin::installAdAndPushEvents();
        zuzided::shareApplication()->showViewController = &_rootView;
    }
    void launchAds()
    {
        zuzided::shareApplication()->initBannerAdView();
        zuzided::shareApplication()->initFullIntersititialView();
    }
    // Stopped is tested first, so a director that is both stopped and paused reads "stopped".
    std::string engine() const
    {
        cocos2d::Director* d = cocos2d::Director::getInstance();
        return !d->isAnimationRunning() ? "stopped" : d->isPaused() ? "paused" : "running";
    }
    // Only its address is used, as the view controller the ads are shown from.
    int _rootView = 0;
};

TEST_F(AdvertisingTest, AggregatorInterstitialStopsTheEngineUntilClosed)
{
    launchAds();
    NativeRandom::forceNext(2);  // even: the aggregator
    nativeShowInterstitial();
    EXPECT_EQ(overlayCount("interstitial"), 0);  // never inside the call
    // 0.02 seconds of run time is enough for the overlay to appear.
    runFor(0.02f);
    EXPECT_EQ(overlayCount("interstitial"), 1);
    runFor(0.05f);
    // The aggregator's interstitial has stopped the engine within a further 0.05 seconds, and it
    // stays stopped until the close is pressed.
    EXPECT_EQ(engine(), "stopped");
    // Asked again while it shows: still one.
    NativeRandom::forceNext(4);
    nativeShowInterstitial();
    runFor(0.05f);
    EXPECT_EQ(overlayCount("interstitial"), 1);
    // Pressing the overlay's close button removes it and must restart the engine.
    EXPECT_TRUE(standin::OverlayHost::getInstance()->press("interstitial", "关闭"));
    EXPECT_EQ(overlayCount("interstitial"), 0);
    EXPECT_EQ(engine(), "running");
}

TEST_F(AdvertisingTest, AggregatorIsNotAskedWithoutNetwork)
{
    launchAds();
    standin::setNetworkOverride(0);
    NativeRandom::forceNext(0);
    nativeShowInterstitial();
    runFor(0.2f);
    EXPECT_EQ(overlayCount("interstitial"), 0);
    // A show count of zero proves the aggregator was never asked, not merely that nothing was
    // drawn.
    EXPECT_EQ(AdInterstitialManager::getInstance()->showCount(), 0);
    EXPECT_EQ(engine(), "running");
}

TEST_F(AdvertisingTest, SecondNetworkAlternatesUnitsAndKeepsTheEngineRunning)
{
    launchAds();  // the first load starts here, with unit B
    // 0.6 seconds lets the unit B load started at launch finish.
    runFor(0.6f);
    NativeRandom::forceNext(1);  // odd: the second network
    nativeShowInterstitial();
    // Unlike the aggregator's, this interstitial is shown within the call itself.
    EXPECT_EQ(overlayCount("interstitial"), 1);
    runFor(0.1f);
    EXPECT_EQ(engine(), "running");
    // Closing it starts the next load with the other unit, giving the order B then A.
    EXPECT_TRUE(event("interstitial-close"));
    EXPECT_EQ(overlayCount("interstitial"), 0);
    EXPECT_EQ(AdNetworkInterstitial::loadedUnits(),
              (std::vector<std::string>{SocialUtils::kAdUnitB, SocialUtils::kAdUnitA}));

    // Asked before the new one is ready: nothing now, a fresh load (B again).
    NativeRandom::forceNext(3);
    nativeShowInterstitial();
    EXPECT_EQ(overlayCount("interstitial"), 0);
    EXPECT_EQ(AdNetworkInterstitial::loadedUnits().back(), SocialUtils::kAdUnitB);
}

TEST_F(AdvertisingTest, SecondNetworkFailureReloadsWithTheOtherUnitButNotAtOnce)
{
    // The first load fails. After 0.9 seconds there is still only that one load, and by 1.1
    // seconds the reload has used unit A, so the retry comes after a delay.
    AdNetworkInterstitial::failNextLoads(1);
    launchAds();
    runFor(0.9f);
    EXPECT_EQ(AdNetworkInterstitial::loadedUnits().size(), 1u);
    runFor(0.2f);
    EXPECT_EQ(AdNetworkInterstitial::loadedUnits(),
              (std::vector<std::string>{SocialUtils::kAdUnitB, SocialUtils::kAdUnitA}));
}

TEST_F(AdvertisingTest, KeyAndBannerTypeFollowTheDevice)
{
    struct Case {
        bool tablet;
        int type;
    } cases[] = {{false, 1}, {true, 2}};
    std::string keys[2];
    for (const Case& c : cases) {
        // The application is reset for each device case, and the view controller is set again
        // afterwards.
        zuzided::shareApplication()->resetForTests();
        zuzided::shareApplication()->showViewController = &_rootView;
        DeviceInfo::setTablet(c.tablet);
        launchAds();
        auto banner = AdBannerView::current();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->bannerType(), c.type);
        EXPECT_EQ(banner->placementType(), 2);
        EXPECT_EQ(banner->appKey(), AdInterstitialManager::getInstance()->appKey());
        EXPECT_EQ(banner->appKey().size(), 32u);
        // The keys are indexed by the tablet flag (0 for a phone, 1 for a tablet), so the final
        // check compares the two devices' keys.
        keys[c.tablet] = banner->appKey();
    }
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(AdvertisingTest, BannerShowsWithAnAdAndNeverReturnsAfterRemoval)
{
    launchAds();
    EXPECT_EQ(overlayCount("banner"), 0);  // no ad yet
    EXPECT_TRUE(event("banner-fill"));
    EXPECT_EQ(overlayCount("banner"), 1);

    // Closed during a run (not removed): an arriving ad brings it back.
    nativeCloseBanner();
    EXPECT_EQ(overlayCount("banner"), 0);
    EXPECT_TRUE(event("banner-fill"));
    EXPECT_EQ(overlayCount("banner"), 1);

    // Removed for good at once; neither an ad nor a request brings it back,
    // and no interstitial shows any more.
    GameConfig::getInstance()->setRemoveAd(true);
    // After removal, neither the close, a new fill nor a show request brings the banner back.
    nativeCloseBanner();
    EXPECT_EQ(overlayCount("banner"), 0);
    EXPECT_TRUE(event("banner-fill"));
    nativeShowBanner();
    // Draws 0 and 1 ask both the aggregator and the second network, so neither source may show
    // anything.
    for (std::uint32_t draw : {0u, 1u}) {
        NativeRandom::forceNext(draw);
        nativeShowInterstitial();
    }
    runFor(1.0f);
    EXPECT_EQ(overlayCount("banner"), 0);
    EXPECT_EQ(overlayCount("interstitial"), 0);
}

TEST_F(AdvertisingTest, NothingIsCreatedWhenAdsWereRemovedBeforeLaunch)
{
    GameConfig::getInstance()->setRemoveAd(true);
    launchAds();
    // Removed before launch, no banner view is made, no default interstitial exists and no network
    // load starts.
    EXPECT_EQ(zuzided::shareApplication()->adView, nullptr);
    EXPECT_FALSE(AdInterstitialManager::getInstance()->hasDefaultInterstitial());
    EXPECT_TRUE(AdNetworkInterstitial::loadedUnits().empty());
    nativeShowBanner();
    nativeRefreshBanner();
    runFor(1.5f);
    EXPECT_TRUE(standin::shownOverlays().empty());
}

TEST_F(AdvertisingTest, AdBrowserRestartsTheEngineWhenItCloses)
{
    launchAds();
    EXPECT_TRUE(event("banner-fill"));
    EXPECT_TRUE(event("banner-click"));
    EXPECT_EQ(overlayCount("adbrowser"), 1);
    // The engine is stopped by hand, so only the browser's close can start it again.
    cocos2d::Director::getInstance()->stopAnimation();
    EXPECT_TRUE(event("banner-browser-close"));
    EXPECT_EQ(engine(), "running");
}

}  // namespace

namespace {

// Overlays are engine nodes: showing, changing and hiding one draws a frame
// through the engine's own setters, and nothing else does.
TEST_F(AdvertisingTest, OverlaysDrawAFrameWhenShownChangedAndHidden)
{
    // Counts the frames drawn while time runs for the given seconds.
    auto drawnIn = [this](float seconds) {
        const unsigned before = cocos2d::testing::drawnFrames();
        runFor(seconds);
        return cocos2d::testing::drawnFrames() - before;
    };
    runFor(0.1f);
    // After 0.1 seconds of settling, an idle scene draws no frames at all.
    EXPECT_EQ(0u, drawnIn(1.0f));
    standin::OverlayHost* host = standin::OverlayHost::getInstance();
    standin::Overlay toast;
    toast.kind = "toast";
    toast.bottomStrip = true;
    toast.texts = {"网络不给力"};
    const int id = host->show(toast);
    // Showing, changing the texts and hiding each draw exactly one frame; the last check proves
    // nothing more is drawn after the hide.
    EXPECT_EQ(1u, drawnIn(1.0f));
    host->setTexts(id, {"请稍后再试"});
    EXPECT_EQ(1u, drawnIn(1.0f));
    host->hide(id);
    EXPECT_EQ(1u, drawnIn(1.0f));
    EXPECT_EQ(0u, drawnIn(1.0f));
}

}  // namespace
