/*
 * Tests PlatformUtil against the fake native bridge, which logs each native call as a string that
 * the tests count or scan. The tests cover coin arithmetic and its stored value, the no-network
 * toast, offer-wall codes, link filtering, the share tables, share results and their rewards, and
 * the interstitial cadence taken from online parameters. They also cover how failed saves and a
 * displaced data folder are reported. Each test starts from GameTest's clean launch, and the table
 * tests call TearDown and SetUp between cases.
 */
#include <cerrno>
#include <climits>

#include "FakeBridge.h"
#include "GameConfig.h"
#include "GameTestSupport.h"
#include "PlatformUtil.h"
#include "ShareKit.h"
#include "platform/DataFolder.h"
#include "testing/WriteFault.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

USING_NS_CC;

namespace {

// The exact log line the bridge records for the no-network toast.
const std::string kToast = std::string("nativeShowToast ") + PlatformUtil::kNoNetworkToast;

using PlatformUtilTest = GameTest;

TEST_F(PlatformUtilTest, AddCoinsAddsSpendsAndSaturates)
{
    // The balance may go negative (30 - 50 = -20), and sums past the int range clamp at INT_MAX or
    // INT_MIN instead of wrapping.
    struct Case {
        int balance, amount, expected;
    } cases[] = {
        {30, -50, -20},
        {0, 25, 25},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},
    };
    for (const Case& c : cases) {
        GameConfig::getInstance()->setLeftCoins(c.balance);
        PlatformUtil::getInstance()->addCoins(c.amount);
        EXPECT_EQ(GameConfig::getInstance()->getLeftCoins(), c.expected) << c.balance << " + " << c.amount;
        // The result is also stored under LeftCoins_Number.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("LeftCoins_Number", 0), c.expected);
    }
}

TEST_F(PlatformUtilTest, WithoutNetworkServicesShowTheToastAndNothingElse)
{
    // Makes the fake's network check report no network.
    fakebridge::networkUp = false;
    PlatformUtil* util = PlatformUtil::getInstance();
    util->share(30031, "help");
    util->rateApp();
    util->openUrl("http://example.invalid/");
    util->openOfferWall(2000);
    util->openOfferWall(7);
    util->showMoreGames();
    util->showFeedback();

    // Seven calls give six toasts: feedback reaches the native side even offline, and
    // openOfferWall(7) toasts too, so the network check comes before the code is looked at.
    EXPECT_EQ(fakebridge::count(kToast), 6);
    EXPECT_EQ(fakebridge::count("nativeShowFeedback"), 1);
    for (const std::string& call : fakebridge::calls()) {
        EXPECT_TRUE(call == kToast || call == "nativeIsNetworkAvailable" || call == "nativeShowFeedback") << call;
    }
    // An offline share records no share id.
    EXPECT_EQ(PlatformUtil::getLastShareId(), 0);
}

TEST_F(PlatformUtilTest, OfferWallCodesReachTheirBridgeFunctions)
{
    PlatformUtil* util = PlatformUtil::getInstance();
    for (int code : {1999, 2000, 2001, 2002, 2003, 2004, 2005}) {
        util->openOfferWall(code);
    }
    for (int code : {2000, 2001, 2002, 2003, 2004}) {
        EXPECT_EQ(fakebridge::count("nativeOpenOfferWall" + std::to_string(code)), 1) << code;
    }
    // Each of the seven codes checks the network, but only 2000 to 2004 open a wall: 7 checks + 5
    // opens = 12 calls.
    EXPECT_EQ(fakebridge::count("nativeIsNetworkAvailable"), 7);
    EXPECT_EQ(fakebridge::calls().size(), 12u);
}

TEST_F(PlatformUtilTest, LinksAreOpenedOnlyWhenTheyAreWebAddresses)
{
    // The more_game link is a file URL, so showMoreGames must not open it either.
    loadOnlineParams(R"({"more_game": "file:///etc/passwd"})");
    PlatformUtil* util = PlatformUtil::getInstance();
    util->openUrl("https://example.invalid/a");
    util->openUrl("HTTP://example.invalid/B");  // schemes are case-insensitive, as the push messages' check has it
    util->openUrl("javascript:alert(1)");
    util->openUrl("http://example.invalid/a b");
    // A null link is refused without a crash and logs no open.
    util->openUrl(nullptr);
    util->showMoreGames();
    // Of the five links only the two http(s) ones without a space are opened.
    EXPECT_EQ(fakebridge::count("nativeOpenUrl https://example.invalid/a"), 1);
    EXPECT_EQ(fakebridge::count("nativeOpenUrl HTTP://example.invalid/B"), 1);
    EXPECT_EQ(fakebridge::count("nativeOpenUrl http://example.invalid/a b"), 0);
    for (const std::string& call : fakebridge::calls()) {
        EXPECT_EQ(call.find("javascript"), std::string::npos);
        EXPECT_EQ(call.find("nativeOpenWebUrl"), std::string::npos);
    }
}

TEST_F(PlatformUtilTest, ShareIdsSelectPictureAndPlatform)
{
    struct Case {
        int id;
        const char* picture;
        int platform;
    } cases[] = {
        {30031, "72.png", ShareKit::WECHAT_MOMENTS}, {30032, "72.png", ShareKit::WECHAT_MOMENTS},
        {30061, "72.png", ShareKit::WECHAT_MOMENTS}, {30041, "shareImg.png", ShareKit::QZONE},
        {30042, "shareImg.png", ShareKit::QZONE},    {30051, "shareImg.png", ShareKit::SINA_WEIBO},
        {30052, "shareImg.png", ShareKit::SINA_WEIBO}, {30062, "512.png", ShareKit::QZONE},
        {30063, "512.png", ShareKit::SINA_WEIBO},    {12345, "", ShareKit::SINA_WEIBO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformUtil::getShareImage(c.id), c.picture) << c.id;
        EXPECT_EQ(PlatformUtil::getSharePlatform(c.id), c.platform) << c.id;
    }
}

TEST_F(PlatformUtilTest, ShareConfiguresTheServiceAndReplacesThePicture)
{
    loadOnlineParams(R"({"shareUrl": "http://share.example.invalid/"})");
    std::string picture = "caller.png";
    // The caller's picture name is overwritten with the one for the id.
    PlatformUtil::getInstance()->share(30062, "text", &picture);
    EXPECT_EQ(picture, "512.png");
    EXPECT_EQ(PlatformUtil::getLastShareId(), 30062);
    ShareKit* kit = ShareKit::getInstance(PlatformUtil::kAppKey);
    EXPECT_EQ(kit->targetUrl(), "http://share.example.invalid/");
    // The configured platform list, in this order.
    EXPECT_EQ(kit->platforms(), (std::vector<int>{0, 3, 4, 1, 2}));
    EXPECT_TRUE(kit->logEnabled());
}

// Stands for the level and the game-over screen on screen.
struct RewardProbe {
    // The nodes only serve as the pointers that registrations are matched against.
    cocos2d::Node* level = cocos2d::Node::create();
    cocos2d::Node* gameOver = cocos2d::Node::create();
    int hintsRevealed = 0;
    int levelsRestarted = 0;
};

TEST_F(PlatformUtilTest, HelpShareResultRewardsTheScreenOnScreen)
{
    RewardProbe probe;
    PlatformUtil* util = PlatformUtil::getInstance();
    PlatformUtil::setLevelOnScreen(probe.level, [&probe] { ++probe.hintsRevealed; });
    PlatformUtil::setGameOverOnScreen(probe.gameOver, [&probe] { ++probe.levelsRestarted; });

    util->share(30031, "help");
    // A failed result (status 500) rewards nothing; status 200 reveals a hint on the level.
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 500, "failed");
    EXPECT_EQ(probe.hintsRevealed, 0);
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 200, "ok");
    EXPECT_EQ(probe.hintsRevealed, 1);
    EXPECT_EQ(probe.levelsRestarted, 0);

    // The level has left: the game-over screen revives instead.
    PlatformUtil::clearLevelOnScreen(probe.level);
    // With the level cleared, the same help result restarts the game-over screen instead.
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 200, "ok");
    EXPECT_EQ(probe.levelsRestarted, 1);

    // A plain share started since: the result is judged by the latest share.
    util->share(30061, "plain");
    // 30061 is not a help share, so its result rewards nothing.
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 200, "ok");
    EXPECT_EQ(probe.levelsRestarted, 1);

    // Clearing by someone else's pointer leaves the registration alone.
    util->share(30031, "help");
    // probe.level is not the registered game-over pointer, so this clear leaves the game-over
    // registration in place.
    PlatformUtil::clearGameOverOnScreen(probe.level);
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 200, "ok");
    EXPECT_EQ(probe.levelsRestarted, 2);
    // Clearing with the registered pointer removes it, and later results reward no one.
    PlatformUtil::clearGameOverOnScreen(probe.gameOver);
    PlatformUtil::onShareResult(ShareKit::WECHAT_MOMENTS, 200, "ok");
    EXPECT_EQ(probe.levelsRestarted, 2);
    EXPECT_EQ(probe.hintsRevealed, 1);
}

TEST_F(PlatformUtilTest, InterstitialEveryShowAdWrongAnswers)
{
    struct Case {
        const char* params;
        std::vector<int> asking;  // wrong answers (1-based) that ask, of the first 10
    } cases[] = {
        {R"({"show_ad": "3"})", {3, 6, 9}},
        {R"({"other": "1"})", {}},  // default 20
        {R"({"show_ad": "0"})", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {R"({"show_ad": "x"})", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        TearDown();
        SetUp();
        loadOnlineParams(c.params);
        std::vector<int> asking;
        for (int wrong = 1; wrong <= 10; ++wrong) {
            // A show is detected by the bridge's count growing during this call.
            const int before = fakebridge::count("nativeShowInterstitial");
            PlatformUtil::getInstance()->showInterstitial();
            if (fakebridge::count("nativeShowInterstitial") > before) {
                asking.push_back(wrong);
            }
        }
        EXPECT_EQ(asking, c.asking);
    }
}

// Both stores report their writes; the player hears of failures once, and
// again only after both have caught up.
TEST_F(PlatformUtilTest, FailedSavesAreToldOnceUntilBothStoresAreSavedAgain)
{
    const std::string toast = std::string("nativeShowToast ") + PlatformUtil::kSaveFailedToast;
    PlatformUtil* util = PlatformUtil::getInstance();
    GameConfig* config = GameConfig::getInstance();
    auto writes = [config](bool fail) {
        // ENOSPC is injected into the store's writes while fail is true.
        cocos2d::testing::setWriteError(fail ? ENOSPC : 0);
        config->setLeftCoins(config->getLeftCoins() + 1);
    };
    writes(true);
    EXPECT_EQ(fakebridge::count(toast), 1) << "the first failure is told";
    util->onSettingsSaved(false);
    writes(true);
    EXPECT_EQ(fakebridge::count(toast), 1) << "later ones are not";
    // The store has caught up, but the native settings last reported failure, so the warning stays
    // disarmed.
    writes(false);
    writes(true);
    EXPECT_EQ(fakebridge::count(toast), 1) << "the native settings are still unsaved";
    util->onSettingsSaved(true);
    // Native (true) and store both saved, which re-arms the warning, so the next failure shows the
    // second toast.
    writes(false);
    util->onSettingsSaved(false);
    EXPECT_EQ(fakebridge::count(toast), 2) << "everything was saved in between";
    // The file on disk holds the final coin count.
    EXPECT_EQ(saved("LeftCoins_Number"), std::to_string(config->getLeftCoins()));
}

// A save that fails because the data folder is not the game's at its path
// (another game holds it, a link stands there) is no full disk: the player
// is told of the folder.
TEST_F(PlatformUtilTest, AFolderNotTheGamesAtItsPathIsToldAsSuch)
{
    const std::string data = _dir + "/data";
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    int error = 0;
    // The game holds the lock in the data folder before the store moves there.
    ASSERT_EQ(DataFolder::hold(data + "/", "game.lock", error), DirectoryLock::Result::Locked);
    UserDefault::setFilePath(data + "/");
    // Creating the instance is enough for it to hear of every save.
    PlatformUtil::getInstance();  // hears of every save
    GameConfig* config = GameConfig::getInstance();
    config->setLeftCoins(10);
    ASSERT_EQ(saved("LeftCoins_Number"), "10");
    ASSERT_EQ(rename(data.c_str(), (_dir + "/moved").c_str()), 0);
    // The folder moves away and a symlink to it takes its place, so the path no longer leads to
    // the folder the lock was taken in.
    ASSERT_EQ(symlink((_dir + "/moved").c_str(), data.c_str()), 0);

    config->setLeftCoins(11);
    // The failure is reported as the folder toast, not as a failed save.
    EXPECT_EQ(fakebridge::count(std::string("nativeShowToast ") + PlatformUtil::kFolderUnavailableToast), 1);
    EXPECT_EQ(fakebridge::count(std::string("nativeShowToast ") + PlatformUtil::kSaveFailedToast), 0);
    // Releases the folder and restores the path before TearDown.
    DataFolder::release();
    UserDefault::setFilePath(_dir + "/");
}

}  // namespace
