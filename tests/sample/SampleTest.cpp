/*
 * Builds one engine scene (a blue backdrop, a picture drawn here and saved to disk, a Chinese
 * title and a menu caption that counts presses), runs it frame by frame, sends it a touch and then
 * checks a saved screenshot pixel by pixel. The picture goes through a file so that the sprite is
 * loaded the same way as any other image. The engine is reset at both ends so that no state from
 * another test reaches this one, and none from this one leaks out.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "cocos2d.h"
#include "renderer/Image.h"
#include "testing/EngineTesting.h"

using namespace cocos2d;

namespace {

// Creates the directory on every call; a failing mkdir, for example because the directory already
// exists, is ignored.
std::string shotsDir()
{
    ::mkdir(ZQ_SHOTS_DIR, 0755);
    return ZQ_SHOTS_DIR;
}

// A 120 x 80 picture: orange with a dark border, made here so the sample
// needs no resource files.
std::string writeSamplePicture()
{
    auto* image = new Image();
    const int w = 120, h = 80;
    // A zeroed RGBA buffer, 4 bytes a pixel (120 * 80 * 4 = 38400), gives the image its size
    // before each pixel is set.
    std::string pixels(w * h * 4, '\0');
    image->initWithRawData(reinterpret_cast<const uint8_t*>(pixels.data()), w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The border is 4 pixels wide on each side: x = 116 (w - 4) is already border, and x =
            // 115 is inside.
            bool border = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            image->setPixel(x, y, border ? Color4B(90, 40, 0, 255) : Color4B(255, 150, 30, 255));
        }
    }
    std::string path = shotsDir() + "/sample-picture.png";
    EXPECT_TRUE(image->saveToFile(path));
    image->release();
    return path;
}

// Design y grows upward, but screenshot rows count from the top, so design (320, 800) reads row
// 1136 - 800 = 336.
Color4B pixelAt(const Image& shot, float designX, float designY)
{
    // Screenshots are 640 x 1136 with rows from the top.
    return shot.getPixel(static_cast<int>(designX), static_cast<int>(1136 - designY));
}

}  // namespace

TEST(Sample, SceneWithPictureChineseLabelAndMenuTakesATouchAndIsDrawn)
{
    cocos2d::testing::resetEngine();
    std::string picture = writeSamplePicture();

    auto* scene = Scene::create();
    auto* background = LayerColor::create(Color4B(30, 60, 120, 255));
    scene->addChild(background);

    auto* sprite = Sprite::create(picture);
    sprite->setPosition(Vec2(320, 800));
    scene->addChild(sprite);

    auto* title = Label::createWithSystemFont("你好，世界", "WenQuanYi Micro Hei", 48);
    title->setPosition(Vec2(320, 950));
    scene->addChild(title);

    int pressed = 0;
    auto* caption = Label::createWithSystemFont("开始", "WenQuanYi Micro Hei", 40);
    caption->setColor(Color3B::YELLOW);
    auto* item = MenuItemLabel::create(caption, [&](Ref*) { ++pressed; });
    item->setPosition(Vec2(320, 500));
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);

    Director::getInstance()->runWithScene(scene);
    // Two frames are stepped before the nodes are measured or touched.
    cocos2d::testing::stepFrames(2);

    EXPECT_EQ(sprite->getContentSize().width, 120);
    // Even at 40 points a glyph, five glyphs must be wider than 200.
    EXPECT_GT(title->getContentSize().width, 5 * 40);  // five CJK glyphs at size 48

    // A press needs both halves of the touch at the item's centre, with a frame between them; it
    // must be counted exactly once.
    cocos2d::testing::touchBegan(Vec2(320, 500));
    cocos2d::testing::stepFrames(1);
    cocos2d::testing::touchEnded(Vec2(320, 500));
    cocos2d::testing::stepFrames(1);
    EXPECT_EQ(pressed, 1);

    std::string shotPath = shotsDir() + "/sample.png";
    ASSERT_TRUE(cocos2d::testing::saveScreenshot(shotPath));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(shotPath));
    ASSERT_EQ(shot.getWidth(), 640);
    ASSERT_EQ(shot.getHeight(), 1136);
    // The sprite's centre must show the inner orange, not the border.
    Color4B inside = pixelAt(shot, 320, 800);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 150);
    // Design (40, 40) lies outside the sprite, the title and the menu, so only the backdrop's blue
    // can be there.
    Color4B backdrop = pixelAt(shot, 40, 40);
    EXPECT_EQ(backdrop.b, 120);
    // The menu's caption is drawn: yellow strokes around the item's centre.
    int yellow = 0;
    // An 81 x 41 box (3321 pixels) around the item at (320, 500); more than 100 yellow pixels
    // means the caption's strokes were drawn.
    for (int y = 480; y <= 520; ++y) {
        for (int x = 280; x <= 360; ++x) {
            Color4B p = pixelAt(shot, x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 80;
        }
    }
    EXPECT_GT(yellow, 100);

    cocos2d::testing::resetEngine();
}
