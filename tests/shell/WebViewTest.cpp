/*
 * Tests the in-game web page: opening an address through nativeOpenWebUrl pauses the cocos2d
 * director and adds a "webview" overlay, each load shows a progress indicator until it ends, and
 * the back event or a tap on the drawn back button dismisses the page and resumes. The tests
 * advance time with runFor and inject page events by name with event.
 */
#include "Bridge.h"
#include "DeviceInfo.h"
#include "ProgressHud.h"
#include "ShellTestSupport.h"
#include "WebView.h"
#include "cocos2d.h"
#include "testing/EngineTesting.h"
#include "zuzided.h"

namespace {

class WebViewTest : public ShellTest {
protected:
    bool paused() { return cocos2d::Director::getInstance()->isPaused(); }
    // Counts indicators on the presented page's indicator view, and falls back to "hud" overlays
    // when no page is presented.
    int huds()
    {
        auto page = zuzided::shareApplication()->presentedWebPage();
        return page ? ProgressHud::count(page->indicatorView()) : overlayCount("hud");
    }
};

TEST_F(WebViewTest, PagePausesTheGameUntilBack)
{
    EXPECT_FALSE(paused());
    nativeOpenWebUrl("http://zivara.games.example/more");
    EXPECT_TRUE(paused());
    EXPECT_EQ(overlayCount("webview"), 1);
    EXPECT_EQ(overlayText("webview", 0), "http://zivara.games.example/more");

    runFor(1.0f / 60);  // the load started
    EXPECT_EQ(huds(), 1);
    EXPECT_EQ(overlayText("hud", 0), "Loading...");
    runFor(0.5f);  // and finished, although the director is paused
    EXPECT_EQ(huds(), 0);
    EXPECT_TRUE(paused());

    EXPECT_TRUE(event("webview-back"));
    EXPECT_FALSE(paused());
    EXPECT_EQ(overlayCount("webview"), 0);
    EXPECT_EQ(zuzided::shareApplication()->presentedWebPage(), nullptr);
    runFor(0.1f);
    EXPECT_FALSE(paused());
}

TEST_F(WebViewTest, BackButtonSitsInTheLowerLeftCorner)
{
    struct Case {
        bool tablet;
        float x, y, size;
    } cases[] = {{false, 5, 523, 40}, {true, 5, 949, 70}};
    for (const Case& c : cases) {
        DeviceInfo::setTablet(c.tablet);
        nativeOpenWebUrl("http://zivara.games.example/");
        auto page = zuzided::shareApplication()->presentedWebPage();
        ASSERT_NE(page, nullptr);
        auto r = page->backButtonFrame();
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.size);
        EXPECT_EQ(r.height, c.size);
        // Dismissing each page lets the next iteration open a fresh one instead of meeting the
        // one-page limit.
        EXPECT_TRUE(event("webview-back"));
    }
}

TEST_F(WebViewTest, EachLoadShowsAndHidesOneIndicator)
{
    nativeOpenWebUrl("http://zivara.games.example/");
    EXPECT_TRUE(event("webview-subframe"));
    runFor(1.0f / 60);
    // The subframe load adds a second indicator; a failed load and a finished load each remove
    // one.
    EXPECT_EQ(huds(), 2);
    EXPECT_TRUE(event("webview-failed"));
    EXPECT_EQ(huds(), 1);
    EXPECT_TRUE(event("webview-loaded"));
    EXPECT_EQ(huds(), 0);
    runFor(0.5f);  // the timed finishes of loads already ended change nothing
    EXPECT_EQ(huds(), 0);
}

TEST_F(WebViewTest, BackBeforeTheLoadEndsStillResumes)
{
    nativeOpenWebUrl("http://zivara.games.example/");
    runFor(1.0f / 60);
    EXPECT_EQ(huds(), 1);
    EXPECT_TRUE(event("webview-back"));
    EXPECT_FALSE(paused());
    // The page is gone here, so overlays are counted directly.
    EXPECT_EQ(overlayCount("hud"), 0);
    runFor(0.5f);
    EXPECT_EQ(overlayCount("hud"), 0);
    EXPECT_EQ(overlayCount("webview"), 0);
}

TEST_F(WebViewTest, TappingTheDrawnBackButtonResumes)
{
    cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
    runFor(1.0f / 60);
    nativeOpenWebUrl("http://zivara.games.example/");
    // Lets the load finish so that no indicator covers the button.
    runFor(0.5f);
    // A phone point is two design units: (5, 523) 40 x 40 from the top left
    // is (10, 10) 80 x 80 from the bottom left.
    cocos2d::testing::touchBegan(cocos2d::Vec2(95, 50));  // beside it: nothing
    cocos2d::testing::touchEnded(cocos2d::Vec2(95, 50));
    EXPECT_TRUE(paused());
    // (50, 50) lies inside 10..90 on both axes, while x 95 above is past 90.
    cocos2d::testing::touchBegan(cocos2d::Vec2(50, 50));
    cocos2d::testing::touchEnded(cocos2d::Vec2(50, 50));
    EXPECT_FALSE(paused());
    EXPECT_EQ(overlayCount("webview"), 0);
}

TEST_F(WebViewTest, OnlyWebAddressesAndOnePageAtATime)
{
    // Non-web schemes, the empty string and a scheme without a host must each leave the game
    // running with no page.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "", "http://"}) {
        nativeOpenWebUrl(bad);
        EXPECT_FALSE(paused()) << bad;
        EXPECT_EQ(overlayCount("webview"), 0) << bad;
    }
    nativeOpenWebUrl("http://zivara.games.example/a");
    // A second open while a page is presented leaves a single overlay.
    nativeOpenWebUrl("http://zivara.games.example/b");
    EXPECT_EQ(overlayCount("webview"), 1);
    EXPECT_TRUE(event("webview-back"));
    EXPECT_FALSE(paused());
}

}  // namespace
