#include "OverlayHost.h"
#include "PlatformUtil.h"
#include "ShareKit.h"
#include "ShellTestSupport.h"
#include "cocos2d.h"
#include "renderer/Image.h"
#include "testing/EngineTesting.h"

namespace {

class ShareTest : public ShellTest {};

// Writes a width by height RGBA image, four bytes per pixel all set to 200. An ASSERT in a void
// helper only leaves the helper, so the caller continues after a failure.
void writePicture(const std::string& path, int width, int height)
{
    cocos2d::Image image;
    const std::vector<uint8_t> pixels(size_t(width) * height * 4, 200);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
    ASSERT_TRUE(image.saveToFile(path));
}

// calls counts completions; -1 marks a platform or code never delivered.
struct Result {
    int calls = 0;
    int platform = -1, code = -1;
};

TEST_F(ShareTest, CompletionComesLaterOncePerPost)
{
    Result r;
    ShareKit::Completion done = [&r](int platform, int code, const std::string&) {
        ++r.calls;
        r.platform = platform;
        r.code = code;
    };
    ShareKit* kit = ShareKit::getInstance("key");
    // The post opens a share panel at once, but the callback waits until a result is decided.
    kit->directShare(ShareKit::WECHAT_MOMENTS, "text", "72.png", done);
    EXPECT_EQ(overlayCount("share"), 1);
    runFor(0.5f);
    EXPECT_EQ(r.calls, 0);  // held until the result is decided

    standin::setShareResult(200);
    // Setting the result closes the panel immediately, yet the callback runs only on the next
    // frame.
    EXPECT_EQ(r.calls, 0);  // never inside the call
    EXPECT_EQ(overlayCount("share"), 0);
    runFor(1.0f / 60);
    EXPECT_EQ(r.calls, 1);
    // WECHAT_MOMENTS arrives as platform 2, and QZONE below as 4.
    EXPECT_EQ(r.platform, 2);
    EXPECT_EQ(r.code, 200);

    // The result 200 stays set, so this post completes on the very next frame and only once: half
    // a second more brings no second call.
    kit->directShare(ShareKit::QZONE, "again", "512.png", done);  // decided in advance now
    EXPECT_EQ(r.calls, 1);
    runFor(1.0f / 60);
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(r.platform, 4);
    runFor(0.5f);
    EXPECT_EQ(r.calls, 2);
}

TEST_F(ShareTest, OnePendingPostCanBeCompleted)
{
    std::vector<int> order;
    ShareKit* kit = ShareKit::getInstance("key");
    kit->directShare(0, "a", "", [&](int, int code, const std::string&) { order.push_back(code); });
    kit->directShare(0, "b", "", [&](int, int code, const std::string&) { order.push_back(code + 1); });
    // With two posts pending, this event completes the later one, whose callback adds one and
    // records 401; the first stays pending.
    EXPECT_TRUE(event("share-complete", {"2", "400"}));
    runFor(1.0f / 60);
    EXPECT_EQ(order, std::vector<int>{401});
    EXPECT_EQ(ShareKit::pendingCount(), 1);
    // A bare code completes the remaining post with 200.
    EXPECT_TRUE(event("share-complete", {"200"}));
    runFor(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{401, 200}));
}

TEST_F(ShareTest, HelpShareRevealsTheHintOfTheLevelOnScreen)
{
    cocos2d::Node* level = cocos2d::Node::create();
    int reveals = 0;
    PlatformUtil::setLevelOnScreen(level, [&] { ++reveals; });

    struct Case {
        int shareId;
        int code;
        int reveals;
    } cases[] = {{30031, 200, 1}, {30061, 200, 0}, {30031, 400, 0}};
    // Only share id 30031 with result 200 reveals the hint; another id, or result 400, reveals
    // nothing. Every help share posts to WECHAT_MOMENTS with picture 72.png.
    for (const Case& c : cases) {
        reveals = 0;
        ShareKit::clearPosts();
        PlatformUtil::getInstance()->share(c.shareId, "help me");
        ASSERT_EQ(ShareKit::posts().size(), 1u);
        EXPECT_EQ(ShareKit::posts()[0].platform, ShareKit::WECHAT_MOMENTS);
        EXPECT_EQ(ShareKit::posts()[0].image, "72.png");
        standin::setShareResult(c.code);
        runFor(0.1f);
        EXPECT_EQ(reveals, c.reveals) << c.shareId << " " << c.code;
    }
    // Unregisters the level so its callback, which captures a local, is not called after the test.
    PlatformUtil::clearLevelOnScreen(level);
}

// The panel shows the post's picture, scaled into the panel with its
// proportions kept; a picture that cannot be read logs its line and shows its
// name instead.
TEST_F(ShareTest, PanelShowsThePictureScaledIntoIt)
{
    // The pictures are written into the test's own directory, which becomes the only resource
    // search path.
    useResourceDir(_dir);
    writePicture(_dir + "/wide.png", 900, 300);
    writePicture(_dir + "/small.png", 24, 48);
    struct Case {
        const char* picture;
        float aspect;  // 0: the picture is missing
    } cases[] = {{"wide.png", 3}, {"small.png", 0.5f}, {"gone.png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ShareKit::clearPosts();
        ::testing::internal::CaptureStderr();
        // Stderr is captured around the post and the following frames so the missing picture's log
        // line can be checked.
        ShareKit::getInstance("key")->directShare(ShareKit::WECHAT_MOMENTS, "text", c.picture, nullptr);
        runFor(0.1f);
        const std::string log = ::testing::internal::GetCapturedStderr();
        const std::vector<void*> views = standin::OverlayHost::getInstance()->views();
        ASSERT_EQ(views.size(), 1u);

        cocos2d::Rect panel, picture;
        bool named = false;
        // Walks every node under the single overlay view. It picks the panel by area, the picture
        // by its file name, and any label showing that name.
        for (const auto& info : cocos2d::testing::collectNodes(static_cast<cocos2d::Node*>(views[0]))) {
            // The panel: the largest box short of the screen-wide shade.
            const bool larger = info.width * info.height > panel.size.width * panel.size.height;
            // A width below 640 leaves out the screen-wide shade, and the area test keeps the
            // largest remaining colour layer.
            if (info.className == "LayerColor" && info.width < 640 && larger) panel = info.node->getBoundingBox();
            if (info.picture == c.picture) picture = info.node->getBoundingBox();
            named = named || (info.isLabel && info.text == c.picture);
        }
        // A missing picture shows its name as a label and logs it; readable pictures do neither.
        EXPECT_EQ(named, c.aspect == 0);
        EXPECT_EQ(log.find(std::string("gone.png")) != std::string::npos, c.aspect == 0) << log;
        if (c.aspect == 0) {
            EXPECT_EQ(picture.size.width, 0);
            continue;
        }
        ASSERT_GT(picture.size.height, 0);
        // Proportions are kept: 900 by 300 must stay near 3 and 24 by 48 near 0.5, and the small
        // one must be scaled up to at least 100 high.
        EXPECT_NEAR(picture.size.width / picture.size.height, c.aspect, 0.01f);
        EXPECT_GE(picture.size.height, 100) << "scaled up to fill its room, not left tiny";
        // Both the lower-left and the upper-right corner of the picture must lie inside the panel.
        EXPECT_TRUE(panel.containsPoint(picture.origin) &&
                    panel.containsPoint(cocos2d::Vec2(picture.getMaxX(), picture.getMaxY())))
            << "picture " << picture.getMinX() << "," << picture.getMinY() << " " << picture.getMaxX() << ","
            << picture.getMaxY() << " panel " << panel.getMinX() << "," << panel.getMinY() << " " << panel.getMaxX()
            << "," << panel.getMaxY();
    }
}

}  // namespace
