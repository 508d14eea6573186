/*
 * Tests the launch gate that decides between review mode and a released launch. Creating the
 * PlatformUtil facade starts a poll about once a second, and the first poll that finds the online
 * parameters ready decides; if none does, the fifth poll decides with whatever the parameter
 * lookup yields then. A release needs the ReviewSwitch token and the network, and the offer wall
 * with its 30-second periodic check also needs the region to have answered. Each launch jumps
 * exactly once. The notice-version rule and the periodic check's coin and ad handling are also
 * tested, by calling them directly.
 */
#include <climits>

#include "FakeBridge.h"
#include "GameConfig.h"
#include "GameTestSupport.h"
#include "PlatformUtil.h"

USING_NS_CC;

namespace {

// Parameters whose ReviewSwitch is exactly the token the gate looks for.
const char* const kReleased = R"({"ReviewSwitch": "AppStore_1001_open"})";

class StartupGateTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The recorder reads the fixture's clock, so each recorded jump carries the simulated time
        // at which it happened.
        jumps = new JumpRecorder(&_now);
    }
    void TearDown() override
    {
        // Balances the new in SetUp, and runs before the base teardown, the reverse of the
        // creation order.
        jumps->release();
        GameTest::TearDown();
    }
    // As the launch does: the facade's creation starts the poll.
    PlatformUtil* launch() { return PlatformUtil::getInstance(); }

    JumpRecorder* jumps = nullptr;
};

TEST_F(StartupGateTest, ReleaseTokenReadsAsTheOperatorSetsIt)
{
    EXPECT_EQ(PlatformUtil::releaseToken(), "AppStore_1001_open");
}

TEST_F(StartupGateTest, WithoutOnlineParamsTheFifthPollDecidesReviewMode)
{
    launch();
    // At 4.9 s the polls at 1 to 4 s have run without ready parameters, so no decision has been
    // made yet.
    runFor(4.9f);
    EXPECT_TRUE(jumps->times.empty());
    // Passing the 5 s mark brings the fifth poll, which decides review mode because no parameters
    // ever became ready.
    runFor(0.3f);
    ASSERT_EQ(jumps->times.size(), 1u);
    EXPECT_NEAR(jumps->times[0], 5.0f, 0.15f);
    EXPECT_TRUE(GameConfig::getInstance()->isInReview());

    // After the decision, 40 more seconds bring no second jump, and review mode never starts the
    // offer wall or the periodic check.
    runFor(40.0f);
    EXPECT_EQ(jumps->times.size(), 1u);
    EXPECT_EQ(fakebridge::count("nativeInitOfferWall"), 0);
    EXPECT_EQ(fakebridge::count("nativeSyncOfferWallPoints"), 0);
    EXPECT_FALSE(PlatformUtil::getInstance()->isPeriodicCheckRunning());
}

TEST_F(StartupGateTest, ReadyParamsWithTheTokenReleaseAtTheFirstPoll)
{
    loadOnlineParams(kReleased);
    GameConfig* config = GameConfig::getInstance();
    launch();
    // Readiness is set after the facade exists: the poll reads the configuration when it runs, not
    // when it is created.
    config->setOnlineConfigReady(true);
    config->setInChina(true);

    runFor(1.1f);
    ASSERT_EQ(jumps->times.size(), 1u);
    EXPECT_NEAR(jumps->times[0], 1.0f, 0.05f);
    EXPECT_FALSE(config->isInReview());
    EXPECT_EQ(fakebridge::count("nativeInitOfferWall"), 1);

    // The 30-second check runs from then on, every 30 s.
    runFor(29.8f);
    // The release came at 1.0 s, so the first sync is due at 31 s: 1.1 + 29.8 = 30.9 is still
    // short of it, and 30.9 + 0.3 = 31.2 has passed it. Another 30 s gives the second sync at
    // 61.2.
    EXPECT_EQ(fakebridge::count("nativeSyncOfferWallPoints"), 0);
    runFor(0.3f);
    EXPECT_EQ(fakebridge::count("nativeSyncOfferWallPoints"), 1);
    runFor(30.0f);
    EXPECT_EQ(fakebridge::count("nativeSyncOfferWallPoints"), 2);
    EXPECT_EQ(jumps->times.size(), 1u);
    EXPECT_EQ(fakebridge::count("nativeInitOfferWall"), 1);
}

// Review mode is chosen unless the token is found and the network is up. The token may sit inside
// a longer value. The offer wall additionally needs the region answer, so "region not answered" is
// released without the wall.
TEST_F(StartupGateTest, ReleaseNeedsTheTokenTheNetworkAndForTheWallTheRegion)
{
    struct Case {
        const char* name;
        const char* params;
        bool networkUp;
        bool regionAnswered;
        bool review;
        bool offerWall;
    } cases[] = {
        {"released", kReleased, true, true, false, true},
        {"token inside a longer text", R"({"ReviewSwitch": "x,AppStore_1001_open,y"})", true, true, false, true},
        {"network down", kReleased, false, true, true, false},
        {"region not answered", kReleased, true, false, false, false},
        {"other token", R"({"ReviewSwitch": "AppStore_1002_open"})", true, true, true, false},
        {"no switch", R"({"notice": "0"})", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tearing down and setting up again gives each case fresh singletons and a fresh bridge.
        // The fixture's own TearDown cleans up after the last case.
        TearDown();
        SetUp();
        loadOnlineParams(c.params);
        fakebridge::networkUp = c.networkUp;
        GameConfig* config = GameConfig::getInstance();
        launch();
        config->setOnlineConfigReady(true);
        config->setInChina(c.regionAnswered);
        runFor(1.1f);
        EXPECT_EQ(jumps->times.size(), 1u);
        EXPECT_EQ(config->isInReview(), c.review);
        EXPECT_EQ(fakebridge::count("nativeInitOfferWall"), c.offerWall ? 1 : 0);
        EXPECT_EQ(PlatformUtil::getInstance()->isPeriodicCheckRunning(), c.offerWall);
    }
}

TEST_F(StartupGateTest, ParamsReadyAfterTheWindowChangeNothing)
{
    loadOnlineParams(kReleased);
    GameConfig* config = GameConfig::getInstance();
    launch();
    config->setInChina(true);
    // The parameters are loaded but never marked ready, and 5.2 s passes the fifth poll.
    runFor(5.2f);
    ASSERT_EQ(jumps->times.size(), 1u);
    // The window decided with what the lookup yielded then: the kit already
    // held the token, so the launch is released, but without the offer wall.
    EXPECT_FALSE(config->isInReview());
    // Readiness that arrives after the decision is ignored: no second jump, no offer wall and no
    // periodic check.
    config->setOnlineConfigReady(true);
    runFor(3.0f);
    EXPECT_EQ(jumps->times.size(), 1u);
    EXPECT_EQ(fakebridge::count("nativeInitOfferWall"), 0);
    EXPECT_FALSE(PlatformUtil::getInstance()->isPeriodicCheckRunning());
}

TEST_F(StartupGateTest, StalledFramesStillJumpAtTheLastPoll)
{
    launch();
    runFor(1.0f / 60);  // the engine's first frame after a start has no time
    // Two-second frames: the polls see 2, 4, 6, ... seconds and none lands in
    // the window.
    runFor(10.0f, 2.0f);
    EXPECT_TRUE(jumps->times.empty());
    // The frame that follows the five two-second frames brings the jump, and with no ready
    // parameters it chooses review mode.
    runFor(2.0f, 2.0f);
    ASSERT_EQ(jumps->times.size(), 1u);
    EXPECT_TRUE(GameConfig::getInstance()->isInReview());
    runFor(10.0f, 2.0f);
    EXPECT_EQ(jumps->times.size(), 1u);
}

// The notice's first non-empty field is read as a version. Version 0 clears the pending flag, a
// version above the stored one sets it, and any other version leaves it as it was. The stored
// version itself is never changed.
TEST_F(StartupGateTest, NoticeVersionMarksClearsOrKeepsThePendingNotice)
{
    struct Case {
        const char* notice;
        int stored;
        bool pendingBefore;
        bool pendingAfter;
    } cases[] = {
        {"3|t|x|http://l", 2, false, true},
        {"2|t|x|http://l", 2, false, false},
        {"2|t|x|http://l", 2, true, true},
        {"1|t|x|http://l", 2, true, true},
        {"0|t|x|http://l", 2, true, false},
        {"abc|t|x|http://l", 2, true, false},  // no leading number: version 0
        {"||3||t", 2, false, true},            // empty fields are dropped
        {"99999999999|t|x|l", INT_MAX - 1, false, true},  // saturates, still newer
        {"-5|t|x|l", -7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        TearDown();
        SetUp();
        loadOnlineParams(std::string(R"({"notice": ")") + c.notice + "\"}");
        GameConfig* config = GameConfig::getInstance();
        config->setMainPageAdVersion(c.stored);
        config->setLoadedMainPageAd(c.pendingBefore);
        // Called directly, with no launch and no poll.
        PlatformUtil::getInstance()->checkReviewState();
        EXPECT_EQ(config->getLoadedMainPageAd(), c.pendingAfter);
        EXPECT_EQ(config->getMainPageAdVersion(), c.stored);
    }
}

TEST_F(StartupGateTest, DefaultNoticeClearsThePendingFlag)
{
    GameConfig* config = GameConfig::getInstance();
    config->setLoadedMainPageAd(true);
    // With no notice loaded at all, the check still clears the flag.
    PlatformUtil::getInstance()->checkReviewState();
    EXPECT_FALSE(config->getLoadedMainPageAd());
}

// Ads are removed when coins plus both scores reach 200: 150 + 50 = 200 removes them, and 199 does
// not. The INT_MAX row shows the sum does not wrap negative. Every check syncs the offer-wall
// points once, whatever the outcome.
TEST_F(StartupGateTest, PeriodicCheckRemovesAdsAtTwoHundredPoints)
{
    struct Case {
        int coins, boy, girl;
        bool removed;
    } cases[] = {
        {150, 50, 0, true},
        {150, 49, 0, false},
        {0, 100, 100, true},
        {INT_MAX, INT_MAX, INT_MAX, true},  // no overflow into a negative sum
        {-500, 100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        TearDown();
        SetUp();
        GameConfig::getInstance()->setLeftCoins(c.coins);
        UserDefault::getInstance()->setIntegerForKey("boyScore", c.boy);
        UserDefault::getInstance()->setIntegerForKey("girlScore", c.girl);
        PlatformUtil::getInstance()->periodicCheck();
        EXPECT_EQ(GameConfig::getInstance()->getRemoveAd(), c.removed);
        EXPECT_EQ(fakebridge::count("nativeCloseBanner"), c.removed ? 1 : 0);
        EXPECT_EQ(fakebridge::count("nativeSyncOfferWallPoints"), 1);
    }
}

TEST_F(StartupGateTest, PeriodicCheckMovesOfferWallPointsIntoCoins)
{
    GameConfig::getInstance()->setLeftCoins(10);
    fakebridge::syncedPoints = 7;
    PlatformUtil::getInstance()->periodicCheck();
    EXPECT_EQ(GameConfig::getInstance()->getLeftCoins(), 17);
    // The second check leaves the coins at 17, so the 7 synced points are credited only once.
    PlatformUtil::getInstance()->periodicCheck();
    EXPECT_EQ(GameConfig::getInstance()->getLeftCoins(), 17);
}

}  // namespace
