/*
 * Draws node trees through a headless view into a PNG, loads that PNG back and checks pixels at
 * design points (origin bottom-left, y up). Each test builds children under a retained 640 x 1136
 * root that is already covered by a solid background. render() draws the root and reads the frame,
 * at() maps design points to image rows, and inkBox() measures where matching pixels lie. Together
 * they check sprite transforms, tint and opacity, label colour cascading and text alignment, and a
 * separate test checks the headless view's sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScratchFolder.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "platform/GLView.h"
#include "renderer/FontResolver.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

// A plain coloured rectangle, as a colour layer draws one.
class SolidRect : public Node {
public:
    static SolidRect* create(const Color4B& color, float width, float height)
    {
        // init() runs before the fill and size are set, and the node is autoreleased, so it lives
        // only if a parent or caller keeps it.
        auto* node = new SolidRect();
        node->init();
        node->_fill = color;
        node->setContentSize(Size(width, height));
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const DrawContext& context) override
    {
        // Alpha is scaled by the context opacity out of 255: a fill alpha of 128 under full
        // opacity stays 128, which is what darkens the background to (0, 0, 64) in the first test.
        renderer->drawSolidRect(_contentSize, context.transform,
                                Color4B(_fill.r, _fill.g, _fill.b,
                                        uint8_t(_fill.a * context.opacity / 255)));
    }

private:
    Color4B _fill;
};

// Any pixel that nothing else covers must read this colour.
const Color4B kBackground(0, 0, 128, 255);

// 40 x 40: red top-left, green top-right, blue bottom-left, white bottom-right.
std::string quadrantPicture(const ScratchFolder& scratch)
{
    Image image;
    std::vector<uint8_t> px(40 * 40 * 4);
    // The image starts from all-zero bytes, and every pixel is then overwritten by the loop.
    image.initWithRawData(px.data(), 40, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Image rows run top-down, so y < 20 is the picture's top half.
            Color4B c = y < 20 ? (x < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                               : (x < 20 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255));
            image.setPixel(x, y, c);
        }
    }
    const std::string path = scratch.file("quadrants.png");
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

// 40 x 40 white, the lower half at half alpha.
std::string halfClearPicture(const ScratchFolder& scratch)
{
    Image image;
    // Every byte is 255, so the image starts opaque white and only the lower rows are then made
    // half clear.
    std::vector<uint8_t> px(40 * 40 * 4, 255);
    image.initWithRawData(px.data(), 40, 40);
    for (int y = 20; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            image.setPixel(x, y, Color4B(255, 255, 255, 128));
        }
    }
    const std::string path = scratch.file("half-clear.png");
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every label in these tests asks for the first name, so this alias decides which font
        // actually renders their glyphs.
        FontResolver::getInstance()->addAlias("SentyMARUKO-Elementary", "WenQuanYi Micro Hei");
        _root = Node::create();
        // Node::create() autoreleases, and TearDown clears the pool, so the root needs its own
        // reference until release().
        _root->retain();
        _root->setContentSize(Size(640, 1136));
        // This full-size rectangle is the first child, so everything added later draws over it.
        _root->addChild(SolidRect::create(kBackground, 640, 1136));
    }
    void TearDown() override
    {
        _root->release();
        // Clearing the pool frees the sprites, labels and views that each test creates.
        AutoreleasePool::getInstance()->clear();
    }

    // Renders the root through the headless view and reads the PNG back.
    void render()
    {
        GLView* view = GLView::createHeadless("render test");
        ASSERT_TRUE(view->isHeadless());
        // The headless view hands out no frame here; drawing goes through renderToPNG instead.
        ASSERT_EQ(view->beginFrame(), nullptr);
        const std::string path = _scratch.file("frame.png");
        // The whole tree is visited with a default context, so only node settings supply opacity
        // and colour.
        ASSERT_TRUE(view->renderToPNG(path, [&](Renderer* r) { _root->visit(r, DrawContext()); }));
        ASSERT_TRUE(_frame.initWithImageFile(path));
        // at() flips y with a fixed 1135, so any other size would misplace every pixel check.
        ASSERT_EQ(_frame.getWidth(), 640);
        ASSERT_EQ(_frame.getHeight(), 1136);
    }

    // The pixel at a design point (y up).
    Color4B at(float x, float y) const { return _frame.getPixel(int(x), 1135 - int(y)); }

    static bool near(const Color4B& a, const Color4B& b)
    {
        // Each colour channel may differ by 3 to absorb rounding in blending; alpha is not
        // compared.
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    Sprite* addSprite(const std::string& file, float x, float y, Node* parent = nullptr)
    {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(x, y);
        (parent ? parent : _root)->addChild(sprite);
        return sprite;
    }

    // Bounding box of pixels matching `pred` inside a design rectangle.
    template <typename Pred>
    Rect inkBox(const Rect& area, Pred pred) const
    {
        // If nothing matches, max stays below min and the result is Rect::ZERO.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int y = int(area.getMinY()); y < int(area.getMaxY()); ++y) {
            for (int x = int(area.getMinX()); x < int(area.getMaxX()); ++x) {
                if (pred(at(float(x), float(y)))) {
                    minX = std::min(minX, float(x));
                    // Each pixel counts as a unit square, so a single match at (5, 7) gives
                    // Rect(5, 7, 1, 1).
                    maxX = std::max(maxX, float(x) + 1);
                    minY = std::min(minY, float(y));
                    maxY = std::max(maxY, float(y) + 1);
                }
            }
        }
        return maxX < minX ? Rect::ZERO : Rect(minX, minY, maxX - minX, maxY - minY);
    }

    ScratchFolder _scratch;
    Node* _root = nullptr;
    Image _frame;
};

// This relies on the fixture's at() and near(), so it works only inside RenderTest bodies.
#define EXPECT_PIXEL(x, y, colour) \
    EXPECT_PRED2(near, at(x, y), colour) << "at (" << (x) << ", " << (y) << ")"

}  // namespace

TEST_F(RenderTest, SpritesLandWhereTheTransformPutsThem)
{
    const std::string quads = quadrantPicture(_scratch);
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255),
        white(255, 255, 255, 255);

    SolidRect* dim = SolidRect::create(Color4B(0, 0, 0, 128), 100, 100);
    dim->setPosition(500, 1000);
    _root->addChild(dim);

    // A 40 x 40 sprite centred at (100, 100) spans 80 to 120, so (90, 110) lies in its top-left,
    // red quadrant.
    addSprite(quads, 100, 100);
    addSprite(quads, 300, 100)->setRotation(90);  // clockwise
    addSprite(quads, 100, 300)->setFlippedX(true);
    // At double size it spans 360 to 440 across and 260 to 340 up, so (355, 300) falls just
    // outside it.
    addSprite(quads, 400, 300)->setScale(2);
    Sprite* hidden = addSprite(quads, 500, 500);
    hidden->setVisible(false);
    render();

    EXPECT_PIXEL(10, 10, kBackground);
    EXPECT_PIXEL(550, 1050, Color4B(0, 0, 64, 255));
    // Picture top stays up on screen.
    EXPECT_PIXEL(90, 110, red);
    EXPECT_PIXEL(110, 110, green);
    EXPECT_PIXEL(90, 90, blue);
    EXPECT_PIXEL(110, 90, white);
    // Quarter turn clockwise: the top-left quadrant goes to the top-right.
    EXPECT_PIXEL(310, 110, red);
    EXPECT_PIXEL(310, 90, green);
    EXPECT_PIXEL(290, 110, blue);
    EXPECT_PIXEL(290, 90, white);
    // Mirrored left to right.
    EXPECT_PIXEL(90, 310, green);
    EXPECT_PIXEL(110, 310, red);
    EXPECT_PIXEL(110, 290, blue);
    // Double size about the centre.
    EXPECT_PIXEL(370, 330, red);
    EXPECT_PIXEL(430, 270, white);
    EXPECT_PIXEL(355, 300, kBackground);
    // The hidden sprite leaves the background showing.
    EXPECT_PIXEL(500, 500, kBackground);
}

TEST_F(RenderTest, TintMultipliesAndKeepsAlpha)
{
    const std::string half = halfClearPicture(_scratch);
    Sprite* tinted = addSprite(half, 100, 100);
    tinted->setColor(Color3B(0, 255, 0));
    Sprite* faded = addSprite(half, 200, 100);
    faded->setOpacity(128);

    // A sprite passes no tint to its children.
    Sprite* parent = addSprite(half, 300, 100);
    parent->setColor(Color3B(255, 0, 0));
    Sprite* child = addSprite(half, 0, 0, parent);
    // The parent's local origin is its bottom-left corner at (280, 80), so the local point (20,
    // 120) lands at world (300, 200).
    child->setPosition(20, 120);  // child centre at world (300, 200)

    // Rotation under a stretched parent is a skew: drawn as geometry.
    Node* stretched = Node::create();
    stretched->setPosition(500, 100);
    stretched->setScale(2, 1);
    _root->addChild(stretched);
    Sprite* skewed = addSprite(half, 0, 0, stretched);
    skewed->setRotation(45);
    skewed->setColor(Color3B(255, 255, 0));
    render();

    EXPECT_PIXEL(100, 110, Color4B(0, 255, 0, 255));
    // Green at alpha 128 over (0, 0, 128): green is 255 times 128/255, about 128, and blue is 128
    // times 127/255, about 64.
    EXPECT_PIXEL(100, 90, Color4B(0, 128, 64, 255));   // half-clear green over the background
    // White at half opacity over the background gives 128 for red and green, and 255/2 + 128/2,
    // about 191, for blue.
    EXPECT_PIXEL(200, 110, Color4B(128, 128, 191, 255));
    EXPECT_PIXEL(300, 110, Color4B(255, 0, 0, 255));
    // The child shows plain white even though its parent is tinted red.
    EXPECT_PIXEL(300, 210, Color4B(255, 255, 255, 255));
    EXPECT_PIXEL(500, 103, Color4B(255, 255, 0, 255));
    // A 45 degree turn under a 2 x 1 scale reaches 30 to the right, past the 20 that half the
    // unturned picture would cover.
    EXPECT_PIXEL(530, 103, Color4B(255, 255, 0, 255));  // wider than the unskewed picture
    EXPECT_PIXEL(470, 60, kBackground);
}

TEST_F(RenderTest, LabelTextIsWhiteTimesTheCascadedColour)
{
    auto isRed = [](const Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    auto isWhite = [](const Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto isBlack = [](const Color4B& c) { return c.r < 30 && c.g < 30 && c.b < 30; };

    Label* plain = Label::createWithSystemFont("中", "SentyMARUKO-Elementary", 48);
    plain->setPosition(100, 800);
    _root->addChild(plain);

    // A wrapped title colours only its first character; the rest follow.
    Label* first = Label::createWithSystemFont("中", "SentyMARUKO-Elementary", 48);
    first->setPosition(100, 600);
    first->setColor(Color3B(255, 0, 0));
    _root->addChild(first);
    Label* second = Label::createWithSystemFont("文", "SentyMARUKO-Elementary", 48);
    second->setPosition(148, 24);
    first->addChild(second);

    Label* dark = Label::createWithSystemFont("中", "SentyMARUKO-Elementary", 48);
    dark->setPosition(400, 800);
    dark->setTextColor(Color4B(0, 0, 0, 255));
    _root->addChild(dark);

    Label* missingGlyph = Label::createWithSystemFont("\xEE\x9F\x88", "SentyMARUKO-Elementary", 48);
    missingGlyph->setPosition(400, 600);
    _root->addChild(missingGlyph);
    render();

    EXPECT_GT(inkBox(Rect(70, 770, 60, 60), isWhite).size.width, 0);
    EXPECT_GT(inkBox(Rect(70, 570, 60, 60), isRed).size.width, 0);
    EXPECT_GT(inkBox(Rect(220, 570, 60, 60), isRed).size.width, 0);  // the child at x 100 - 24 + 148
    EXPECT_EQ(inkBox(Rect(220, 570, 60, 60), isWhite), Rect::ZERO);
    EXPECT_GT(inkBox(Rect(370, 770, 60, 60), isBlack).size.width, 0);
    EXPECT_GT(inkBox(Rect(370, 570, 60, 60), isWhite).size.width, 0);
}

TEST_F(RenderTest, TextSitsInsideItsBoxByAlignment)
{
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectedMidX;  // in the 300 x 120 box, from its left edge
        float expectedMidY;  // from its bottom edge
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 16, 100},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 150, 60},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 284, 20},
    };
    auto isInk = [](const Color4B& c) { return c.r > 128; };
    for (const Case& c : cases) {
        // The trace number is the horizontal alignment times ten plus the vertical one, for
        // example 11 for CENTER/CENTER.
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        Label* label = Label::createWithSystemFont("中", "SentyMARUKO-Elementary", 32,
                                                   Size(300, 120), c.h, c.v);
        // The label's 300 x 120 box is centred on its position, which puts the box's corner at
        // (170, 508), the same origin the ink search uses.
        label->setPosition(320, 568);  // box from (170, 508)
        _root->addChild(label);
        render();
        Rect ink = inkBox(Rect(170, 508, 300, 120), isInk);
        ASSERT_GT(ink.size.width, 0);
        EXPECT_NEAR(ink.getMidX() - 170, c.expectedMidX, 6);
        EXPECT_NEAR(ink.getMidY() - 508, c.expectedMidY, 8);
        // The label is removed so that the next case's frame holds only its own text.
        label->removeFromParent();
    }
}

TEST(GLViewTest, HeadlessFrameIsTheDesignSize)
{
    GLView* view = GLView::create("ZivaraQuiz");
    // The visible size is checked against the design size just set.
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_TRUE(view->isHeadless());
    EXPECT_EQ(view->getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
    // Saving fails when the target folder does not exist, even with no draw callback.
    EXPECT_FALSE(view->renderToPNG("/nonexistent-dir/shot.png", nullptr));
    AutoreleasePool::getInstance()->clear();
}
