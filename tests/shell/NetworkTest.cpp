/*
 * Checks how the shell decides whether the network is up and what it does when it is not.
 * Reachability answers are scripted as flag values, which SocialUtils turns into yes or no; the
 * bridge asks a second time after a no, and an override forces the answer. Services that need the
 * network then show only a toast, and toasts queue so that one is on screen at a time, each
 * removal taking effect a frame later.
 */
#include "Bridge.h"
#include "FeedbackForm.h"
#include "OfferWallService.h"
#include "PlatformUtil.h"
#include "Reachability.h"
#include "ShareKit.h"
#include "ShellTestSupport.h"
#include "SocialUtils.h"
#include "UrlOpener.h"
#include "WebView.h"

namespace {

class NetworkTest : public ShellTest {};

TEST_F(NetworkTest, FlagsDecideTheAnswer)
{
    // Reachable (2) or transient (1) gives yes; needing a connection (4) turns reachable into no,
    // unless the transient bit is set too, as 1|4 shows.
    struct Case {
        int flags;  // -1: the flags cannot be read
        bool available;
    } cases[] = {
        {-1, false},  // flight mode
        {0, false},
        {2, true},    // reachable
        {2 | 4, false},  // a connection must be set up first
        {1 | 4, true},   // a transient connection counts
        {1, true},
        {3, true},
    };
    for (const Case& c : cases) {
        Reachability::scriptAnswers({c.flags});
        EXPECT_EQ(SocialUtils::shareInstance()->isNetworkAvaliable(), c.available) << "flags " << c.flags;
    }
}

TEST_F(NetworkTest, BridgeAsksAgainWhenTheFirstAnswerIsNo)
{
    struct Case {
        std::deque<int> answers;
        bool result;
        int questions;
    } cases[] = {
        {{2}, true, 1},
        {{-1, 2}, true, 2},  // the network came back between the two questions
        {{-1, -1}, false, 2},
        {{2 | 4, 0}, false, 2},
    };
    // One question when the first answer is yes, two otherwise, and the second answer then
    // decides.
    for (const Case& c : cases) {
        Reachability::scriptAnswers(c.answers);
        int before = Reachability::questionCount();
        EXPECT_EQ(nativeIsNetworkAvailable(), c.result);
        EXPECT_EQ(Reachability::questionCount() - before, c.questions);
    }
}

TEST_F(NetworkTest, OverrideWinsHeadless)
{
    standin::setNetworkOverride(0);
    EXPECT_FALSE(nativeIsNetworkAvailable());
    standin::setNetworkOverride(1);
    EXPECT_TRUE(nativeIsNetworkAvailable());
    standin::setNetworkOverride(-1);  // headless: simulated, up
    EXPECT_TRUE(nativeIsNetworkAvailable());
}

TEST_F(NetworkTest, WithoutNetworkServicesOnlyShowTheToast)
{
    standin::setNetworkOverride(0);
    PlatformUtil* pu = PlatformUtil::getInstance();
    pu->share(30031, "help");
    pu->rateApp();
    pu->openUrl("http://zivara.games.example/n");
    pu->openOfferWall(2000);
    pu->showMoreGames();
    // Five calls that need the network, yet after 0.1 seconds nothing was posted, opened or shown
    // but a single toast on screen.
    runFor(0.1f);

    EXPECT_TRUE(ShareKit::posts().empty());
    EXPECT_TRUE(UrlOpener::openedUrls().empty());
    EXPECT_TRUE(OfferWallService::getInstance()->openedKeys().empty());
    EXPECT_EQ(WebView::shownPage(), nullptr);
    EXPECT_EQ(overlayCount("toast"), 1);
    EXPECT_EQ(overlayText("toast", 0), "您的网络好像挂了，弄好了再试");

    // Feedback is the exception: its form opens even offline.
    pu->showFeedback();
    EXPECT_TRUE(FeedbackForm::isShown());
    EXPECT_EQ(overlayCount("feedback"), 1);
    EXPECT_TRUE(event("feedback-close"));
    EXPECT_EQ(overlayCount("feedback"), 0);
}

TEST_F(NetworkTest, ToastsShowOneAfterAnotherInOrder)
{
    nativeShowToast("first");
    nativeShowToast("second");
    nativeShowToast("third");
    std::vector<std::string> seen;
    // note records each new text once, however many frames it stays, and checks that two toasts
    // never share the screen.
    auto note = [&] {
        std::string t = overlayText("toast", 0);
        if (!t.empty() && (seen.empty() || seen.back() != t)) seen.push_back(t);
        EXPECT_LE(overlayCount("toast"), 1);
    };
    note();
    // Seven seconds in frames of 1/60 second.
    for (int i = 0; i < 60 * 7; ++i) {
        runFor(1.0f / 60);
        note();
    }
    // The fourth arrives while the third is on screen and waits for it.
    EXPECT_EQ(overlayText("toast", 0), "third");
    nativeShowToast("fourth");
    for (int i = 0; i < 60 * 8; ++i) {
        runFor(1.0f / 60);
        note();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_EQ(overlayCount("toast"), 0);
}

TEST_F(NetworkTest, ExpiringAToastMovesTheQueueOn)
{
    nativeShowToast("a");
    nativeShowToast("b");
    EXPECT_TRUE(event("toast-expire"));
    // The removal is reported later, never inside the call.
    EXPECT_EQ(overlayCount("toast"), 0);
    // One frame later the removal has been handled and the next queued toast, b, is shown.
    runFor(1.0f / 60);
    EXPECT_EQ(overlayText("toast", 0), "b");
}

}  // namespace
