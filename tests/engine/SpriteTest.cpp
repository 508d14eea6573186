/*
 * Checks that Sprite and SpriteFrame turn a missing or undecodable picture into an empty object
 * with a single log line, and how content size, resource name and the shared texture follow the
 * picture, frame, texture or rect last set. Pictures are written as solid-colour PNGs into each
 * test's ScratchFolder. TearDown clears the autorelease pool so that objects made by one test do
 * not linger into the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ScratchFolder.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/AutoreleasePool.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

namespace {

// Writes a width x height picture of one colour, four bytes per pixel in r, g, b, a order, and
// returns its path; a failed save is reported, but the path is still returned.
std::string writePicture(const ScratchFolder& scratch, const std::string& name, int width, int height,
                         const Color4B& color)
{
    Image image;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    image.initWithRawData(pixels.data(), width, height);
    const std::string path = scratch.file(name);
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

// Counts newline characters, so a last line without one is not counted.
int countLines(const std::string& text)
{
    int lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    return lines;
}

class SpriteTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }

    ScratchFolder _scratch;
};

}  // namespace

TEST_F(SpriteTest, MissingPictureGivesOneLogLineAndAnEmptySprite)
{
    ::testing::internal::CaptureStderr();
    Sprite* sprite = Sprite::create("no-such-picture.png");
    std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getResourceName(), "no-such-picture.png");
    // The missing file must give exactly one logged line, and that line must name it.
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("no-such-picture.png"), std::string::npos) << log;
}

TEST_F(SpriteTest, UnreadablePictureIsAlsoAnEmptySprite)
{
    const std::string path = _scratch.file("not-a-picture.png");
    // Text that is not PNG data, so the file exists but cannot be decoded.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a png", f);
    std::fclose(f);

    ::testing::internal::CaptureStderr();
    Sprite* sprite = Sprite::create(path);
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(countLines(log), 1) << log;
}

TEST_F(SpriteTest, MissingAnimationFrameIsAnEmptyFrame)
{
    ::testing::internal::CaptureStderr();
    SpriteFrame* frame = SpriteFrame::create("no-such-frame01.png");
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getOriginalSize(), Size::ZERO);

    Sprite* sprite = Sprite::create(writePicture(_scratch, "frame-host.png", 30, 20, Color4B::WHITE));
    // Setting the empty frame on a sprite that had a 30 x 20 picture must drop its size to zero as
    // well.
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
}

TEST_F(SpriteTest, ContentSizeFollowsPictureTextureAndFrame)
{
    std::string big = writePicture(_scratch, "big.png", 64, 32, Color4B::RED);
    std::string small = writePicture(_scratch, "small.png", 10, 12, Color4B::BLUE);

    Sprite* sprite = Sprite::create(big);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getResourceName(), big);

    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));

    sprite->setSpriteFrame(SpriteFrame::create(small));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    EXPECT_EQ(sprite->getResourceName(), small);
    EXPECT_EQ(sprite->getSpriteFrame()->getResourceName(), small);

    sprite->setTexture(big);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getResourceName(), big);

    // A rect inside the texture makes the content size the rect's size: 16 x 8 out of 64 x 32.
    sprite->setTextureRect(Rect(0, 0, 16, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST_F(SpriteTest, SamePictureSharesOneTexture)
{
    std::string path = writePicture(_scratch, "shared.png", 8, 8, Color4B::GREEN);
    // Loading the same path twice must give one texture, the one TextureCache holds with the path
    // as its key.
    Sprite* a = Sprite::create(path);
    Sprite* b = Sprite::create(path);
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(path), a->getTexture());
}
