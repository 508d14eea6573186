#include "AppController.h"
#include "PlatformDefaults.h"
#include "RootViewController.h"
#include "ShareNative.h"
#include "ShellTestSupport.h"
#include "adSuperViewController.h"

namespace {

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

TEST_F(AppControllerTest, OrientationAnswers)
{
    RootViewController root;
    adSuperViewController ads;
    for (int o = 1; o <= 4; ++o) {
        EXPECT_EQ(root.shouldAutorotateToInterfaceOrientation(o), o <= 2) << o;
        EXPECT_EQ(ads.shouldAutorotateToInterfaceOrientation(o), o >= 3) << o;
    }
    EXPECT_EQ(root.supportedInterfaceOrientations(), 26);
    EXPECT_TRUE(root.prefersStatusBarHidden());
    ads.viewDidLoad();
    EXPECT_FLOAT_EQ(ads.backgroundColour().red, 56 / 255.0f);
    EXPECT_FLOAT_EQ(ads.backgroundColour().blue, 99 / 255.0f);
}

}  // namespace
