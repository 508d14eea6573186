// Redraw on change: the director draws a frame only when something it shows
// changed, and the frame loop knows how long it may sleep.
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "2d/Actions.h"
#include "2d/Label.h"
#include "2d/LayerColor.h"
#include "2d/Sprite.h"
#include "2d/TransitionFadeTR.h"
#include "EngineFixture.h"
#include "base/Scheduler.h"
#include "network/HttpClient.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

const char* const kFont = "宋体";

Texture2D* makeTexture(const Color4B& color)
{
    Image image;
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    image.initWithRawData(pixels.data(), 16, 16);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    texture->autorelease();
    return texture;
}

// A node whose drawn colour changes behind the engine's back: what the redraw
// check must catch.
class SneakyRect : public Node {
public:
    CREATE_FUNC(SneakyRect);
    void draw(Renderer* renderer, const DrawContext& context) override
    {
        renderer->drawSolidRect(Size(100, 100), context.transform, fill);
    }
    Color4B fill{255, 0, 0, 255};
};

class RedrawTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        scene = runNewScene();
        sprite = Sprite::createWithTexture(makeTexture(Color4B(200, 10, 10, 255)));
        sprite->setPosition(Vec2(100, 100));
        scene->addChild(sprite);
        other = Sprite::createWithTexture(makeTexture(Color4B(10, 200, 10, 255)));
        scene->addChild(other);
        label = Label::createWithSystemFont("问题", kFont, 30);
        scene->addChild(label);
        layer = LayerColor::create(Color4B(0, 0, 200, 255), 50, 50);
        scene->addChild(layer);
        settle();
    }
    // Frames until nothing is left to draw.
    void settle() { cocos2d::testing::stepFrames(2); }
    // Frames drawn during n more frames.
    unsigned drawnIn(int frames)
    {
        const unsigned before = cocos2d::testing::drawnFrames();
        cocos2d::testing::stepFrames(frames);
        return cocos2d::testing::drawnFrames() - before;
    }
    double idle() const { return Director::getInstance()->getIdleTime(); }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Sprite* other = nullptr;
    Label* label = nullptr;
    LayerColor* layer = nullptr;
};

TEST_F(RedrawTest, StaticSceneDrawsNothingAndSleeps)
{
    EXPECT_EQ(0u, drawnIn(600));  // ten seconds
    EXPECT_EQ(Director::kIdleForever, idle());
    // Setting what is already shown is no change.
    sprite->setPosition(Vec2(100, 100));
    sprite->setVisible(true);
    label->setString("问题");
    layer->setColor(Color3B(0, 0, 200));
    EXPECT_EQ(0u, drawnIn(10));
}

TEST_F(RedrawTest, EachKindOfChangeDrawsOneFrame)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"position", [&] { sprite->setPosition(Vec2(101, 100)); }},
        {"scale", [&] { sprite->setScale(2); }},
        {"scale y", [&] { sprite->setScaleY(0.5f); }},
        {"rotation", [&] { sprite->setRotation(30); }},
        {"anchor", [&] { sprite->setAnchorPoint(Vec2(0, 0)); }},
        {"anchor ignored", [&] { sprite->ignoreAnchorPointForPosition(true); }},
        {"content size", [&] { layer->setContentSize(Size(60, 50)); }},
        {"opacity", [&] { sprite->setOpacity(100); }},
        {"colour", [&] { sprite->setColor(Color3B(1, 2, 3)); }},
        {"cascading opacity", [&] { scene->setCascadeOpacityEnabled(true); }},
        {"visibility", [&] { other->setVisible(false); }},
        {"z order", [&] { scene->reorderChild(sprite, 5); }},
        {"same z, drawn after its equals", [&] { other->setLocalZOrder(0); }},
        {"picture", [&] { sprite->setTexture(makeTexture(Color4B(1, 2, 3, 255))); }},
        {"picture part", [&] { sprite->setTextureRect(Rect(0, 0, 8, 8)); }},
        {"flip x", [&] { sprite->setFlippedX(true); }},
        {"flip y", [&] { sprite->setFlippedY(true); }},
        {"label text", [&] { label->setString("答案"); }},
        {"label font size", [&] { label->setSystemFontSize(40); }},
        {"label font", [&] { label->setSystemFontName("黑体"); }},
        {"label text colour", [&] { label->setTextColor(Color4B(9, 9, 9, 255)); }},
        {"label width", [&] { label->setDimensions(300, 0); }},
        {"child added", [&] { scene->addChild(Node::create()); }},
        {"child removed", [&] { other->removeFromParent(); }},
        {"every child removed", [&] { layer->addChild(Node::create()); settle(); layer->removeAllChildren(); }},
        {"scene replaced", [&] { Director::getInstance()->replaceScene(Scene::create()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh scene for every case
        c.change();
        EXPECT_EQ(0u, drawnIn(0));
        EXPECT_EQ(0.0, idle()) << "a pending redraw keeps the loop awake";
        EXPECT_EQ(1u, drawnIn(1));
        EXPECT_EQ(0u, drawnIn(30)) << "drawn again with nothing changed";
    }
}

TEST_F(RedrawTest, ARunningActionDrawsEveryFrameUntilItEnds)
{
    sprite->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    EXPECT_EQ(0.0, idle());
    // Its first step starts where the sprite stands; every later one moves it.
    EXPECT_EQ(29u, drawnIn(30));
    drawnIn(2);  // the last step lands the sprite
    EXPECT_EQ(0u, drawnIn(60));
    EXPECT_EQ(Director::kIdleForever, idle());

    // An action that changes nothing visible keeps the loop awake but draws nothing.
    sprite->runAction(DelayTime::create(0.5f));
    EXPECT_EQ(0.0, idle());
    EXPECT_EQ(0u, drawnIn(10));
}

TEST_F(RedrawTest, ATransitionDrawsEveryFrameUntilTheNewSceneStands)
{
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    Director::getInstance()->replaceScene(TransitionFadeTR::create(0.5f, next));
    EXPECT_EQ(30u, drawnIn(30));
    cocos2d::testing::stepFrames(5);
    ASSERT_EQ(next, Director::getInstance()->getRunningScene());
    EXPECT_EQ(0u, drawnIn(60));
}

TEST_F(RedrawTest, TheLoopSleepsUntilTheNextTimer)
{
    bool fired = false;
    scene->scheduleOnce([&fired](float) { fired = true; }, 2.0f, "later");
    EXPECT_EQ(0.0, idle()) << "the timer's clock starts at the next step";
    cocos2d::testing::stepFrames(1);
    EXPECT_NEAR(2.0, idle(), 1e-6);
    cocos2d::testing::stepFrames(1, 0.5f);
    EXPECT_NEAR(1.5, idle(), 1e-6);
    // One frame of the whole sleep fires it, as frames of 1/60 s would have.
    cocos2d::testing::stepFrames(1, float(idle()));
    EXPECT_TRUE(fired);
    EXPECT_EQ(Director::kIdleForever, idle());

    // Twice as fast a clock halves the sleep; a paused target does not count.
    scene->schedule([](float) {}, 1.0f, "tick");
    cocos2d::testing::stepFrames(1);
    Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    EXPECT_NEAR(0.5, idle(), 1e-6);
    scene->pause();
    EXPECT_EQ(Director::kIdleForever, idle());
    scene->resume();
    // A per-frame update wants every frame.
    scene->scheduleUpdate();
    EXPECT_EQ(0.0, idle());
}

TEST_F(RedrawTest, TheFrameCallbacksNextDueTimeBoundsTheSleep)
{
    Director* director = Director::getInstance();
    director->setFrameCallbackTimeout([] { return 0.25; });
    EXPECT_NEAR(0.25, idle(), 1e-9);
    director->setFrameCallbackTimeout([] { return -1.0; });
    EXPECT_EQ(Director::kIdleForever, idle());
    // Stopped, only the frame callback counts, and nothing is drawn.
    director->stopAnimation();
    sprite->setPosition(Vec2(5, 5));
    EXPECT_EQ(Director::kIdleForever, idle());
    EXPECT_EQ(0u, drawnIn(10));
    // A platform view over the stopped engine repaints the change once.
    EXPECT_TRUE(director->drawFrameIfChanged());
    EXPECT_FALSE(director->drawFrameIfChanged());
    // Started again, the frame is drawn afresh: whatever covered it is gone.
    director->startAnimation();
    EXPECT_EQ(1u, drawnIn(5));
}

TEST_F(RedrawTest, ARequestInFlightKeepsTheLoopAwakeForItsResponse)
{
    // Responses are handed over by frames: a loop asleep until its next
    // input or timer would leave one waiting as long.
    using network::HttpClient;
    bool delivered = false;
    auto* request = new network::HttpRequest();
    request->setUrl("file:///no/such/place");  // refused at once, without a network
    request->setResponseCallback([&delivered](HttpClient*, network::HttpResponse*) { delivered = true; });
    HttpClient::getInstance()->send(request);
    request->release();
    EXPECT_EQ(0.0, idle());
    for (int frame = 0; frame < 1000 && !delivered; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cocos2d::testing::stepFrames(1);
        if (!delivered) {
            ASSERT_EQ(0.0, idle()) << "asleep while the response is on its way";
        }
    }
    EXPECT_TRUE(delivered);
    EXPECT_EQ(Director::kIdleForever, idle());
    HttpClient::destroyInstance();
}

TEST_F(RedrawTest, ForcedRedrawDrawsEveryFrame)
{
    cocos2d::testing::setRedrawEveryFrame(true);
    EXPECT_EQ(0.0, idle());
    EXPECT_EQ(20u, drawnIn(20));
    cocos2d::testing::setRedrawEveryFrame(false);
    EXPECT_EQ(0u, drawnIn(20));
}

TEST_F(RedrawTest, TheCheckFindsAFrameLeftStale)
{
    cocos2d::testing::startRedrawCheck();
    sprite->runAction(MoveBy::create(0.2f, Vec2(50, 50)));
    label->setString("变了");
    cocos2d::testing::stepFrames(30);
    EXPECT_EQ("", cocos2d::testing::redrawCheckFailure());
    EXPECT_EQ(0, cocos2d::testing::staleShownPixels());

    SneakyRect* sneaky = SneakyRect::create();
    scene->addChild(sneaky);
    cocos2d::testing::stepFrames(2);
    sneaky->fill = Color4B(0, 255, 0, 255);  // no setter: the engine cannot know
    EXPECT_EQ(100 * 100, cocos2d::testing::staleShownPixels());
    cocos2d::testing::stepFrames(1);
    EXPECT_NE(std::string::npos, cocos2d::testing::redrawCheckFailure().find("10000 pixels differ"))
        << cocos2d::testing::redrawCheckFailure();
    cocos2d::testing::stopRedrawCheck();
}

}  // namespace
