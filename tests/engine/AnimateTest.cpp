// Frame animation in game time: which frame shows when, and what stays at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Actions.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// One update of the action manager advances game time by 1/60 s, so ten updates make 1/6 s.
constexpr float kFrame = 1.0f / 60;

class AnimateTest : public ::testing::Test {
protected:
    // Resetting the director first gives each test a fresh action manager with no actions left
    // over from an earlier test.
    void SetUp() override
    {
        Director::resetForTesting();
        manager = Director::getInstance()->getActionManager();
        sprite = Sprite::create();
        // The fixture keeps its own reference so the sprite outlives any frame end until TearDown
        // releases it.
        sprite->retain();
    }
    void TearDown() override
    {
        // The sprite is released before the director is reset, so its reference is dropped while
        // the action manager that may still point at it exists.
        sprite->release();
        Director::resetForTesting();
    }

    // Frame i is (i + 1) * 10 wide and named "frame<i>.png", so both the
    // content size and the picture name tell which frame is on show.
    static Vector<SpriteFrame*> makeFrames(int count)
    {
        Vector<SpriteFrame*> frames;
        for (int i = 0; i < count; ++i) {
            const int width = (i + 1) * 10;
            // The pixels are four bytes each, four rows high, all 255, so frame 2 gets a 30 by 4
            // buffer of 480 bytes.
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4 * 4, 255);
            auto* image = new Image();
            image->initWithRawData(pixels.data(), width, 4);
            auto* texture = new Texture2D();
            texture->initWithImage(image);
            texture->setPath("frame" + std::to_string(i) + ".png");
            frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(0, 0, float(width), 4)));
            // Both references made here are dropped once the sprite frame has been created from
            // the texture.
            texture->release();
            image->release();
        }
        return frames;
    }
    // This reverses the width rule of makeFrames: a 30-wide sprite gives 30 / 10 - 1 = 2, and an
    // empty sprite of width 0 gives -1.
    int shownFrame() const { return static_cast<int>(sprite->getContentSize().width) / 10 - 1; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            manager->update(kFrame);
        }
    }

    ActionManager* manager = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLastOne)
{
    // Five frames at 1/6 s: frame i during [i/6, (i+1)/6) s, 50 frames of 1/60 s in all.
    Animate* animate = Animate::create(Animation::createWithSpriteFrames(makeFrames(5), 1.0f / 6));
    EXPECT_FLOAT_EQ(animate->getDuration(), 5.0f / 6);
    manager->addAction(animate, sprite, false);
    // The 51st update applies t = 50/60 s, the end of the animation, which is why the last step
    // still expects frame 4.
    for (int update = 1; update <= 51; ++update) {
        frames(1);
        const int elapsedFrames = update - 1;  // the first update applies t = 0
        // At 25 elapsed frames, 25 / 10 = 2 selects frame 2, and from 40 on the minimum holds the
        // index at 4.
        const int expected = std::min(4, elapsedFrames / 10);
        ASSERT_EQ(shownFrame(), expected) << "at " << elapsedFrames << "/60 s";
        ASSERT_EQ(sprite->getResourceName(), "frame" + std::to_string(expected) + ".png");
    }
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0);
    // Thirty more updates after the action has finished leave the last frame in place.
    frames(30);
    EXPECT_EQ(shownFrame(), 4);
}

TEST_F(AnimateTest, LoopsAndRepeatsForeverKeepTheFrameRhythm)
{
    // Two frames at 0.25 s: loops and an endless repeat alike alternate every 15 frames.
    Animation* twice = Animation::createWithSpriteFrames(makeFrames(2), 0.25f, 2);
    Sprite* other = Sprite::create();
    Animation* once = Animation::createWithSpriteFrames(makeFrames(2), 0.25f);
    manager->addAction(Animate::create(twice), sprite, false);
    manager->addAction(RepeatForever::create(Animate::create(once)), other, false);
    for (int update = 1; update <= 90; ++update) {
        frames(1);
        // Update 16 applies 15/60 s = 0.25 s: 15 / 15 = 1, odd, so frame 1 shows. At update 31 the
        // index is back to 0.
        const int expected = ((update - 1) / 15) % 2;
        ASSERT_EQ(int(other->getContentSize().width) / 10 - 1, expected) << "update " << update;
        if (update <= 60) {
            ASSERT_EQ(shownFrame(), expected) << "update " << update;
        }
    }
    // After 90 updates the looped animation has ended on its last frame, while the endless repeat
    // is still running.
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 1);
}

TEST_F(AnimateTest, StoppedMidwayItKeepsTheCurrentFrameUnlessAskedToRestore)
{
    // A single 10-wide frame is set before the animation, so a frame that is later restored shows
    // as index 0.
    sprite->setSpriteFrame(makeFrames(1).at(0));
    Animation* keep = Animation::createWithSpriteFrames(makeFrames(7), 1.0f / 14);
    manager->addAction(RepeatForever::create(Animate::create(keep)), sprite, false);
    // Ten updates apply 9/60 s = 0.15 s, which is past the first frame's 1/14 s, so a later frame
    // is on show.
    frames(10);
    const int shown = shownFrame();
    EXPECT_GT(shown, 0);
    sprite->stopAllActions();
    EXPECT_EQ(shownFrame(), shown);

    Animation* restore = Animation::createWithSpriteFrames(makeFrames(3), 0.1f);
    restore->setRestoreOriginalFrame(true);
    manager->addAction(Animate::create(restore), sprite, false);
    frames(10);
    EXPECT_NE(shownFrame(), shown);
    // The three 0.1 s frames end at 18 updates, so 40 updates are well past the end, and the
    // restored frame matches the one kept after the stop.
    frames(30);
    EXPECT_EQ(shownFrame(), shown);
}

TEST_F(AnimateTest, AMissingPictureGivesAnEmptyFrame)
{
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("no-such-frame-01.png");
    animation->addSpriteFrame(makeFrames(1).at(0));
    animation->setDelayPerUnit(0.1f);
    // The missing file still counts as a frame, so two frames at 0.1 s give 0.2 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    manager->addAction(Animate::create(animation), sprite, false);
    frames(1);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    // Seven updates reach 6/60 s = 0.1 s, where the second frame (width 10, index 0) takes over
    // from the empty one.
    frames(6);
    EXPECT_EQ(shownFrame(), 0);
    // Not a sprite: logged and ignored.
    Node* plain = Node::create();
    manager->addAction(Animate::create(animation), plain, false);
    frames(20);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(plain), 0);
}

}  // namespace
