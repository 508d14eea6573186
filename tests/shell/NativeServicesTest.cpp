/*
 * Drives the shell's native services without a screen: the in-app store sheet and the rating clock
 * it starts, the hand-off to the capture app, the filter on opened links, the settings file with
 * its numbered copies of damaged versions, how often interstitials are asked for under show_ad,
 * and the delayed main queue. Each test acts through the shell's calls, then checks the recorded
 * overlays, pasteboard, opened addresses and stored keys. A clock set through setClock makes the
 * seconds away exact.
 */
#include <filesystem>
#include <fstream>

#include "Bridge.h"
#include "GameConfig.h"
#include "MainQueue.h"
#include "Pasteboard.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "ShellTestSupport.h"
#include "SocialUtils.h"
#include "UrlOpener.h"
#include "zuzided.h"

namespace {

class NativeServicesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The lambda reads _clock on every call, so a test that adds to _clock moves the time the
        // service sees without calling setClock again.
        zuzided::shareApplication()->setClock([this] { return _clock; });
    }
    PlatformDefaults* defaults() { return PlatformDefaults::getInstance(); }
    double _clock = 1000000;
};

TEST_F(NativeServicesTest, StoreSheetOfTheGameStartsTheRatingClock)
{
    zuzided* z = zuzided::shareApplication();
    // Opening the sheet of 900000017 stores OutSideTime at the current clock; closing it openFor
    // seconds later sets ShowGoodAlert only past 20 whole seconds, so 20 gives false and 21 true.
    // The other id stores no date, and a missing date reads as 1970, far more than 20 seconds
    // back.
    struct Case {
        const char* id;
        double openFor;
        bool outSideTime, showGoodAlert;
    } cases[] = {
        {"900000017", 10, true, false},
        // More than 20 whole seconds away: 20 is not enough, 21 is.
        {"900000017", 20, true, false},
        {"900000017", 21, true, true},
        {"900000017", 25, true, true},
        {"900000042", 5, false, true},  // no date stored counts as 1970
    };
    // _clock is never reset, so each case opens later than the one before; only the gap between
    // open and close counts, since both keys are removed before each open.
    for (const Case& c : cases) {
        defaults()->removeKey("OutSideTime");
        defaults()->removeKey("ShowGoodAlert");
        z->openAppStoreInAppByID(c.id);
        EXPECT_EQ(overlayCount("storesheet"), 0);  // still loading
        runFor(0.3f);
        EXPECT_EQ(overlayCount("storesheet"), 1) << c.id;
        EXPECT_EQ(defaults()->hasKey("OutSideTime"), c.outSideTime) << c.id;
        _clock += c.openFor;
        EXPECT_TRUE(event("storesheet-close"));
        EXPECT_EQ(overlayCount("storesheet"), 0);
        EXPECT_EQ(defaults()->getBool("ShowGoodAlert"), c.showGoodAlert) << c.id << " " << c.openFor;
    }
}

TEST_F(NativeServicesTest, StoreSheetThatFailsToLoadShowsNothing)
{
    // The error is armed before the open, so the load that follows fails: no sheet appears and no
    // rating time is stored.
    EXPECT_TRUE(event("storesheet-load-error"));
    zuzided::shareApplication()->openAppStoreInAppByID("900000017");
    runFor(0.5f);
    EXPECT_EQ(overlayCount("storesheet"), 0);
    EXPECT_FALSE(defaults()->hasKey("OutSideTime"));
}

TEST_F(NativeServicesTest, CaptureAppHandOff)
{
    // Installed: no network needed, the pasteboard carries the key and our name.
    standin::setNetworkOverride(0);
    EXPECT_TRUE(event("capture-app", {"installed"}));
    nativeOpenCaptureApp();
    // The key goes first and the game's name second on the pasteboard.
    EXPECT_EQ(Pasteboard::strings(), (std::vector<std::string>{zuzided::kCaptureAppKey, "ZivaraQuiz"}));
    EXPECT_EQ(UrlOpener::openedUrls(), std::vector<std::string>{"BrackenfoldCapture://"});

    // Missing and offline: nothing at all.
    Pasteboard::setStrings({});
    UrlOpener::clearOpened();
    EXPECT_TRUE(event("capture-app", {"missing"}));
    nativeOpenCaptureApp();
    runFor(0.5f);
    EXPECT_TRUE(Pasteboard::strings().empty());
    EXPECT_TRUE(UrlOpener::openedUrls().empty());
    EXPECT_EQ(overlayCount("storesheet"), 0);

    // Missing and online: its store sheet.
    standin::setNetworkOverride(1);
    // The "missing" answer set above still holds and only the network changed, so the store sheet
    // is opened instead of nothing.
    nativeOpenCaptureApp();
    runFor(0.5f);
    EXPECT_EQ(overlayCount("storesheet"), 1);
}

TEST_F(NativeServicesTest, RatingAndLinksOpenOnlyWebAddresses)
{
    // Only the rating page and web addresses without a space reach the opener: the mailto link and
    // the address with a space are dropped, while shell characters pass as they are. The rating
    // page is the store address of 900000017 and comes first.
    nativeOpenRatingPage();
    nativeOpenUrl("https://zivara.games.example/notice");
    nativeOpenUrl("mailto:someone@example.com");
    nativeOpenUrl("http://host/with space");
    nativeOpenUrl("http://zivara.games.example/a;b&c=$(id)");  // never a shell: harmless as an argument
    std::vector<std::string> expected = {SocialUtils::shareInstance()->convertAppleID("900000017"),
                                         "https://zivara.games.example/notice",
                                         "http://zivara.games.example/a;b&c=$(id)"};
    EXPECT_EQ(UrlOpener::openedUrls(), expected);
}

TEST_F(NativeServicesTest, StorePageAddressEndsWithTheId)
{
    // The third check ties the id to the end of the address: nothing follows /cn/app/id900000042.
    std::string url = SocialUtils::shareInstance()->convertAppleID("900000042");
    EXPECT_EQ(url.compare(0, 7, "http://"), 0);
    EXPECT_NE(url.find("/cn/app/id900000042"), std::string::npos);
    EXPECT_EQ(url.size() - url.find("/cn/app/id"), std::string("/cn/app/id900000042").size());
}

TEST_F(NativeServicesTest, SettingsSurviveAndACorruptFileIsKeptAside)
{
    defaults()->setInteger("HWSCORERECODE", 42);
    defaults()->setBool("ShowGoodAlert", true);
    defaults()->setDate("OutSideTime", 1234.5);
    // reload reads the file back from disk, so the values below were saved, and no .tmp file stays
    // after the write.
    defaults()->reload();
    EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), 42);
    EXPECT_TRUE(defaults()->getBool("ShowGoodAlert"));
    EXPECT_DOUBLE_EQ(defaults()->getDate("OutSideTime"), 1234.5);
    EXPECT_FALSE(std::filesystem::exists(defaults()->filePath() + ".tmp"));

    int copies = 0;
    // Four kinds of damage: truncated JSON, an array at the root, an entry whose value is no
    // object, and bytes that are no valid text. Each reload sets the file aside under the next
    // number, .corrupt-1 to .corrupt-4, and a write after it still works.
    for (const char* bad : {"{\"HWSCORERECODE\": {\"int\": ", "[1]", "{\"k\": 5}", "\xff\xfe"}) {
        std::ofstream(defaults()->filePath(), std::ios::binary | std::ios::trunc) << bad;
        defaults()->reload();
        EXPECT_FALSE(defaults()->hasKey("HWSCORERECODE")) << bad;
        EXPECT_TRUE(std::filesystem::exists(defaults()->filePath() + ".corrupt-" + std::to_string(++copies))) << bad;
        defaults()->setInteger("HWSCORERECODE", 7);
        defaults()->reload();
        EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), 7) << bad;
    }
}

TEST_F(NativeServicesTest, InterstitialAskedForEveryShowAdWrongAnswer)
{
    // With show_ad at 3 an interstitial is requested on every third wrong answer: calls 3, 6 and 9
    // out of nine.
    loadOnlineParams(R"({"show_ad": "3"})");
    std::vector<int> asked;
    for (int wrong = 1; wrong <= 9; ++wrong) {
        int before = zuzided::shareApplication()->interstitialRequests();
        PlatformUtil::getInstance()->showInterstitial();
        if (zuzided::shareApplication()->interstitialRequests() > before) asked.push_back(wrong);
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 6, 9}));
}

TEST_F(NativeServicesTest, QueueDeliversInOrderAndNeverInsideTheCall)
{
    std::vector<int> order;
    standin::runLater(0.2f, [&] { order.push_back(3); });
    // A callback queued from inside another runs on a later advance, not the same one: after the
    // first advance only 1 is present.
    standin::runLater(0, [&] {
        order.push_back(1);
        standin::runLater(0, [&] { order.push_back(2); });
    });
    EXPECT_TRUE(order.empty());
    standin::advanceTime(0.01f);
    EXPECT_EQ(order, std::vector<int>{1});
    standin::advanceTime(0.01f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The 0.2-second callback waits until the total time passes 0.2; 0.02 is not enough, 0.52 is.
    standin::advanceTime(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
