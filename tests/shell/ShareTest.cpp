#include "PlatformUtil.h"
#include "ShareKit.h"
#include "ShellTestSupport.h"
#include "cocos2d.h"

namespace {

class ShareTest : public ShellTest {};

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
    kit->directShare(ShareKit::WECHAT_MOMENTS, "text", "72.png", done);
    EXPECT_EQ(overlayCount("share"), 1);
    runFor(0.5f);
    EXPECT_EQ(r.calls, 0);  // held until the result is decided

    standin::setShareResult(200);
    EXPECT_EQ(r.calls, 0);  // never inside the call
    EXPECT_EQ(overlayCount("share"), 0);
    runFor(1.0f / 60);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.platform, 2);
    EXPECT_EQ(r.code, 200);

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
    EXPECT_TRUE(event("share-complete", {"2", "400"}));
    runFor(1.0f / 60);
    EXPECT_EQ(order, std::vector<int>{401});
    EXPECT_EQ(ShareKit::pendingCount(), 1);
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
    PlatformUtil::clearLevelOnScreen(level);
}

}  // namespace
