#include <cstdlib>
#include <ctime>

#include "AdPushStandIns.h"
#include "AppController.h"
#include "FirstPushService.h"
#include "GameConfig.h"
#include "LaunchOptions.h"
#include "Notifications.h"
#include "SecondPushService.h"
#include "ShellTestSupport.h"
#include "cocos2d.h"
#include "zuzided.h"

namespace {

class PushTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        standin::installAdAndPushEvents();
        // The platform hands tokens and messages to the application delegate.
        Notifications::setTokenHandler([](const std::string& token) {
            AppController::shareInstance()->didRegisterForRemoteNotificationsWithDeviceToken(token);
        });
        Notifications::setRemoteNotificationHandler([](const Notifications::UserInfo& info) {
            AppController::shareInstance()->didReceiveRemoteNotification(info);
        });
        zuzided* z = zuzided::shareApplication();
        z->rootLauchOption = &_launch;
        z->initFirstPushService();
        z->initSecondPushService(&_launch);
    }
    // Reads the stored coin total, which every crediting path updates, so tests see the sum after
    // all events rather than a per-event amount.
    int coins() { return GameConfig::getInstance()->getLeftCoins(); }
    LaunchOptions _launch;
};

// Only unsigned decimal digits up to the largest int are accepted, leading zeros included:
// "2147483647" gives that value, while "2147483648", signs, spaces, fractions, zero and empty text
// all give -1.
TEST_F(PushTest, GiftCoinsAreWholePositiveNumbersThatFit)
{
    struct Case {
        const char* text;
        int coins;
    } cases[] = {{"30", 30},  {"007", 7},          {"2147483647", 2147483647}, {"", -1},  {"0", -1},
                 {"-5", -1},  {"+5", -1},          {" 5", -1},                 {"5 ", -1}, {"3x", -1},
                 {"2.5", -1}, {"2147483648", -1}, {"99999999999999999999", -1}};
    for (const Case& c : cases) EXPECT_EQ(zuzided::giftCoins(c.text), c.coins) << "'" << c.text << "'";
}

TEST_F(PushTest, LaunchingNotificationCreditsItsCoinsAndLowersTheBadge)
{
    struct Case {
        bool hasValue;
        const char* value;
        int badgeBefore, coinsAfter, badgeAfter;
    } cases[] = {
        {true, "25", 3, 25, 2},
        {true, "25", 0, 25, 0},
        {true, "", 3, 0, 3},       // empty: nothing at all
        {true, "abc", 3, 0, 2},    // not a number: no coins
        {true, "-40", 1, 0, 0},    // never takes coins away
        {false, "", 2, 0, 1},      // no value at all
    };
    // Each round zeroes the coins and sets the badge first, so rows are independent. For example,
    // badge 3 with "25" ends at 25 coins and badge 2, and badge 0 stays 0. An empty value changes
    // neither, while "abc" or a missing key still lowers the badge by one.
    for (const Case& c : cases) {
        GameConfig::getInstance()->setLeftCoins(0);
        Notifications::setApplicationIconBadgeNumber(c.badgeBefore);
        Notifications::UserInfo info{{"origin", "bracken"}};
        if (c.hasValue) info["addCoins"] = c.value;
        zuzided::shareApplication()->recieveLoacalNotification(&info);
        EXPECT_EQ(coins(), c.coinsAfter) << c.value;
        EXPECT_EQ(Notifications::applicationIconBadgeNumber(), c.badgeAfter) << c.value;
    }
    // A null notification is accepted and credits nothing.
    zuzided::shareApplication()->recieveLoacalNotification(nullptr);
    EXPECT_EQ(coins(), 0);
}

TEST_F(PushTest, FirstServicePointsBecomeCoinsAtOnce)
{
    EXPECT_EQ(FirstPushService::appId(), "100900000017");
    // Points from the first service are credited as they arrive; -4 and 0 leave the total of 15
    // unchanged.
    EXPECT_TRUE(event("push-points", {"15"}));
    EXPECT_EQ(coins(), 15);
    EXPECT_TRUE(event("push-points", {"-4"}));
    EXPECT_TRUE(event("push-points", {"0"}));
    EXPECT_EQ(coins(), 15);
    void* window = nullptr;
    // askForWindow hands back whatever rootWindow holds; the launch options object only serves as
    // a recognisable pointer.
    zuzided::shareApplication()->rootWindow = &_launch;
    ASSERT_TRUE(FirstPushService::askForWindow(&window));
    EXPECT_EQ(window, &_launch);
}

TEST_F(PushTest, PushAdOpensOnlyWebPagesAbovePausedGame)
{
    struct Case {
        std::vector<std::string> extras;
        bool opens;
    } cases[] = {
        {{"TAG=PUSHAD", "URL=http://127.0.0.1:9/offer"}, true},
        {{"TAG=PUSHAD", "URL=https://127.0.0.1:9/offer"}, true},
        {{"TAG=PUSHAD", "URL=file:///etc/passwd"}, false},
        {{"TAG=PUSHAD", "URL=javascript:alert(1)"}, false},
        {{"TAG=PUSHAD"}, false},
        {{"TAG=ADDCOIN", "URL=http://127.0.0.1:9/offer"}, false},
        {{"URL=http://127.0.0.1:9/offer"}, false},
        {{}, false},  // no extras at all
    };
    // Only a PUSHAD tag with an http or https URL opens a web view, and opening pauses the
    // director. Other schemes, a missing URL, another tag or no extras open nothing. The label
    // shows the first two extras so a failing row can be found.
    for (const Case& c : cases) {
        std::string label = c.extras.empty() ? "(none)" : c.extras[0] + " " + (c.extras.size() > 1 ? c.extras[1] : "");
        EXPECT_TRUE(event("push-message", c.extras)) << label;
        // The overlay appears on a later frame, so six frames are run before checking.
        runFor(0.1f);
        EXPECT_EQ(overlayCount("webview"), c.opens ? 1 : 0) << label;
        EXPECT_EQ(cocos2d::Director::getInstance()->isPaused(), c.opens) << label;
        if (c.opens) {
            // Going back from the web view must resume the game, otherwise the next row would
            // start paused.
            EXPECT_TRUE(event("webview-back"));
            runFor(0.1f);
            EXPECT_FALSE(cocos2d::Director::getInstance()->isPaused());
        }
    }
    // No row of push ads credits any coins.
    EXPECT_EQ(coins(), 0);
}

TEST_F(PushTest, PushAdWithTheNetworkDownOpensNothing)
{
    // With the network reported down, a push ad that would otherwise open is dropped, even after
    // twelve frames.
    standin::setNetworkOverride(0);
    EXPECT_TRUE(event("push-message", {"TAG=PUSHAD", "URL=http://127.0.0.1:9/offer"}));
    runFor(0.2f);
    EXPECT_EQ(overlayCount("webview"), 0);
}

TEST_F(PushTest, DeviceTokenReachesBothServices)
{
    runFor(0.05f);  // the token arrives after registration, at the next tick
    // Both services registered with the platform, so the token came twice.
    EXPECT_EQ(FirstPushService::boundTokens().size(), 2u);
    // Both services must hold the same tokens in the same order.
    EXPECT_EQ(FirstPushService::boundTokens(), SecondPushService::registeredTokens());
    EXPECT_TRUE(SecondPushService::isSetUp());
    EXPECT_EQ(Notifications::applicationIconBadgeNumber(), 0);
}

TEST_F(PushTest, RemoteMessageWhileRunningReachesBothServices)
{
    // Counts are compared as deltas because set-up may already have handled notifications.
    const int first = FirstPushService::handledNotifications();
    const int second = SecondPushService::handledNotifications();
    EXPECT_TRUE(event("remote-notification", {"aps=hello"}));
    EXPECT_EQ(FirstPushService::handledNotifications(), first + 1);
    EXPECT_EQ(SecondPushService::handledNotifications(), second + 1);
}

TEST_F(PushTest, CoinNotificationFiresAtEightInTheEveningThreeDaysLater)
{
    // The zone is pinned so mktime and the code under test agree on local time whatever the
    // machine uses. The old value, including whether it was set at all, is restored at the end.
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // Builds a local time in July 2014; tm_mon counts from zero, and tm_isdst of -1 lets mktime
    // decide daylight saving.
    auto at = [](int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = 2014 - 1900;
        t.tm_mon = 6;  // July 2014: the 7th is a Monday
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<double>(std::mktime(&t));
    };
    double clock = at(7, 23, 30);
    zuzided* z = zuzided::shareApplication();
    // The clock is captured by reference, so assigning clock later moves the time the code sees.
    z->setClock([&clock] { return clock; });
    z->registeLocalNotificationWithMessage("金币送给你", 50);
    auto scheduled = Notifications::scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    // Scheduled from Monday 23:30, the reminder fires three calendar days later at 20:00, on
    // Thursday the 10th. The hour of scheduling does not matter: Tuesday 10:00 below gives Friday
    // the 11th.
    EXPECT_EQ(scheduled[0].fireDate, at(10, 20, 0));  // Thursday 20:00
    EXPECT_EQ(scheduled[0].userInfo.at("addCoins"), "50");
    EXPECT_EQ(scheduled[0].userInfo.at("origin"), "bracken");
    EXPECT_EQ(scheduled[0].badge, 1);

    // Scheduling again replaces ours, and only ours.
    Notifications::LocalNotification other;
    // A notification from another origin must survive rescheduling while the earlier "bracken" one
    // is replaced, leaving two.
    other.userInfo["origin"] = "elsewhere";
    Notifications::scheduleLocalNotification(other);
    clock = at(8, 10, 0);
    z->registeLocalNotificationWithMessage("金币送给你", 20);
    scheduled = Notifications::scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].userInfo.at("origin"), "elsewhere");
    EXPECT_EQ(scheduled[1].fireDate, at(11, 20, 0));  // Friday 20:00

    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
