/*
 * Measures labels built from system fonts: content size, line height, wrapping, alignment
 * defaults, font fallback and malformed UTF-8. Before each test the fixture maps the test font
 * name and a second family name to installed families through FontResolver aliases. After each
 * test it clears the autorelease pool, so the labels made by widthOf and linesOf are freed.
 * widthOf gives a one-line label's content width, and linesOf gives the lines a label breaks into
 * within a width, where a height of 0 means no height box. Most expectations compare against
 * widthOf of other text rather than fixed numbers, so they hold across font metrics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/LabelTTF.h"
#include "base/AutoreleasePool.h"
#include "renderer/FontResolver.h"
#include "renderer/TextCache.h"
#include "renderer/TextLayout.h"

using namespace cocos2d;

namespace {

const char* kFont = "SentyMARUKO-Elementary";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontResolver::getInstance()->addAlias(kFont, "WenQuanYi Micro Hei");
        FontResolver::getInstance()->addAlias("宋体", "AR PL UMing CN");
    }
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }

    static float widthOf(const std::string& text, float size = 48)
    {
        return Label::createWithSystemFont(text, kFont, size)->getContentSize().width;
    }

    static std::vector<std::string> linesOf(const std::string& text, float width, float size = 48)
    {
        return Label::createWithSystemFont(text, kFont, size, Size(width, 0))->getLines();
    }
};

// Concatenates n copies of s; zero or a negative n gives an empty string.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

}  // namespace

// "name = Latin family, Chinese family": each character from the first
// family that has it; the ink box covers the glyphs, not their cells.
TEST_F(LabelTest, FamilyListsAndInk)
{
    FontResolver::getInstance()->addAlias("narrow", "Liberation Sans Narrow");
    FontResolver::getInstance()->addAlias("pair", std::vector<std::string>{"Liberation Sans Narrow", "WenQuanYi Micro Hei"});
    const float latin = Label::createWithSystemFont("WHAT", "narrow", 36)->getContentSize().width;
    EXPECT_LT(latin, Label::createWithSystemFont("WHAT", kFont, 36)->getContentSize().width);
    // The mixed label takes WHAT from the first family of the alias and the Chinese character from
    // the second. Its width is therefore the narrow Latin width plus one full 36-point character.
    EXPECT_FLOAT_EQ(Label::createWithSystemFont("WHAT中", "pair", 36)->getContentSize().width, latin + 36);

    Label* stop = Label::createWithSystemFont(".", "pair", 36);
    const Rect ink = stop->getInkRect();
    EXPECT_GT(ink.size.width, 0);
    EXPECT_LT(ink.size.width, stop->getContentSize().width);
    EXPECT_GE(ink.getMinX(), 0);
    // A full stop sits on the baseline, in the lower half of its line.
    EXPECT_LT(ink.getMaxY(), stop->getContentSize().height / 2);
    // Blanks have an advance but no ink, so their ink box has zero width.
    EXPECT_EQ(Label::createWithSystemFont("   ", "pair", 36)->getInkRect().size.width, 0);
}

TEST_F(LabelTest, MeasuredContentSize)
{
    struct Case {
        const char* what;
        std::string text;
        float size;
        Size dimensions;
        float width;
        int lines;
        float boxHeight;  // the height is max(box height, lines x line height)
    };
    // Wrapping example: twelve 48-point characters in a 400-wide box fit 8 to a line (8 x 48 =
    // 384, a ninth would make 432), giving two lines. The width reported is the box's 400. Ten
    // 40-point characters take exactly 400 and stay on one line. A box that is too short or too
    // narrow for its text grows to fit.
    const Case cases[] = {
        {"one Chinese character is as wide as the size", "中", 48, Size::ZERO, 48, 1, 0},
        {"Chinese at another size", "中文", 30, Size::ZERO, 60, 1, 0},
        {"empty text", "", 48, Size::ZERO, 0, 0, 0},
        {"line break: widest line", "中\n中中中", 40, Size::ZERO, 120, 2, 0},
        {"trailing line break adds a line", "中\n", 40, Size::ZERO, 40, 2, 0},
        {"width wraps: 8 of 48 fit in 400", repeat("中", 12), 48, Size(400, 0), 400, 2, 0},
        {"exact fit stays on one line", repeat("中", 10), 40, Size(400, 0), 400, 1, 0},
        {"text aligned in a taller box", "没有内容", 32, Size(300, 120), 300, 1, 120},
        {"box lower than its text grows", "我是标题", 56, Size(300, 40), 300, 1, 40},
        {"box narrower than a character grows", "中", 48, Size(20, 0), 48, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* label = Label::createWithSystemFont(c.text, kFont, c.size, c.dimensions,
                                                   TextHAlignment::CENTER, TextVAlignment::CENTER);
        ASSERT_NE(label, nullptr);
        const float lineHeight = label->getLineHeight();
        EXPECT_GE(lineHeight, c.size);
        EXPECT_LT(lineHeight, c.size * 1.6f);
        EXPECT_NEAR(label->getContentSize().width, c.width, 1.0f);
        // Height is checked against whichever is larger, the box height or the stacked lines, so
        // the 40-high box with 56-point text reports one line height.
        EXPECT_NEAR(label->getContentSize().height, std::max(c.boxHeight, c.lines * lineHeight), 0.5f);
    }
}

TEST_F(LabelTest, SpacesAndLatinMeasureTheirAdvance)
{
    const float space = widthOf(" ");
    EXPECT_GT(space, 0);
    EXPECT_LT(space, 48);
    // Each space adds its full advance, so three spaces measure three times one.
    EXPECT_NEAR(widthOf("   "), 3 * space, 0.5f);
    EXPECT_GT(widthOf("abc"), 0);
    EXPECT_LT(widthOf("abc"), widthOf("中中中"));
    // Trailing blanks count (a chances label ends with some).
    EXPECT_NEAR(widthOf("中  "), 48 + 2 * space, 0.5f);
}

TEST_F(LabelTest, WrapsChineseAnywhereAndLatinAtSpaces)
{
    struct Case {
        std::string text;
        std::string fitting;  // the box is just wider than this
        std::vector<std::string> lines;
    };
    // The box is one point wider than the fitting text, so that text just fits. Chinese breaks
    // between any two characters and Latin breaks at a space. A Latin word that does not fit moves
    // whole to the next line, while a word wider than the box is split by character. Closing
    // punctuation never starts a line: it pulls the character before it down, with any blanks
    // between them, so 你好，世界 wraps as 你 / 好， / 世界. A single space at a break goes into neither
    // line.
    const Case cases[] = {
        {"hello world again", "hello world", {"hello world", "again"}},
        {"hello world", "hello wor", {"hello", "world"}},
        {"你好世界", "你好", {"你好", "世界"}},
        {"abc中文", "abc中", {"abc中", "文"}},
        {"中文abc", "中文a", {"中文", "abc"}},
        {"abcdefgh", "abcd", {"abcd", "efgh"}},
        {"ab\ncd", "abcdef", {"ab", "cd"}},
        {"你好，世界", "你好", {"你", "好，", "世界"}},
        {"你好？）世界", "你好", {"你", "好？）", "世界"}},
        {"你好  ？世界", "你好", {"你", "好  ？", "世界"}},
        {"你好 世界", "你好", {"你好", "世界"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linesOf(c.text, widthOf(c.fitting) + 1), c.lines);
    }
}

TEST_F(LabelTest, SetStringMeasuresAgainAndKeepsTheCentre)
{
    Label* label = Label::createWithSystemFont("Loading .", kFont, 64);
    label->setPosition(300, 200);
    const float before = label->getContentSize().width;
    label->setString("Loading . . .");
    EXPECT_GT(label->getContentSize().width, before);
    EXPECT_EQ(label->getString(), "Loading . . .");
    // The default anchor is the centre, so the wider text grows equally to both sides and the
    // bounding box stays centred on the position.
    EXPECT_NEAR(label->getBoundingBox().getMidX(), 300, 0.01f);
    EXPECT_NEAR(label->getBoundingBox().getMidY(), 200, 0.01f);

    // In a fixed box the size stays put while the text changes.
    Label* boxed = Label::createWithSystemFont("Loading .", kFont, 64, Size(500, 0));
    const Size boxSize = boxed->getContentSize();
    boxed->setString("Loading . .");
    EXPECT_EQ(boxed->getContentSize(), boxSize);
}

TEST_F(LabelTest, DefaultsAndFontChanges)
{
    Label* label = Label::create("中", kFont, 48);
    EXPECT_EQ(label->getColor(), Color3B::WHITE);
    EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(label->isCascadeColorEnabled());
    EXPECT_TRUE(label->isCascadeOpacityEnabled());
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);

    label->setSystemFontSize(24);
    // Changing the font size or name measures the label again; one character at 24 points is 24
    // wide in either family.
    EXPECT_NEAR(label->getContentSize().width, 24, 1);
    label->setSystemFontName("宋体");
    EXPECT_NEAR(label->getContentSize().width, 24, 1);
    label->setWidth(100);
    // setWidth gives the label a box width, which the content width then takes even though the
    // text is narrower.
    EXPECT_EQ(label->getContentSize().width, 100);

    LabelTTF* ttf = LabelTTF::create("中文", kFont, 30);
    // LabelTTF has different defaults from Label: centred horizontally and top-aligned, where
    // Label is left-aligned. Its fill colour sets the text colour and leaves the node colour
    // white.
    EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_NEAR(ttf->getContentSize().width, 60, 1);
    EXPECT_EQ(ttf->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ttf->getVerticalAlignment(), TextVAlignment::TOP);
    ttf->setFontFillColor(Color3B(42, 42, 42));
    EXPECT_EQ(ttf->getTextColor(), Color4B(42, 42, 42, 255));
    EXPECT_EQ(ttf->getColor(), Color3B::WHITE);
}

TEST_F(LabelTest, MissingFontFileFallsBackToAnInstalledFont)
{
    ::testing::internal::CaptureStderr();
    Label* label = Label::createWithTTF("中", "fonts/no-such-font.ttf", 40);
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, 40, 1);
    EXPECT_NE(log.find("no-such-font.ttf"), std::string::npos);
}

TEST_F(LabelTest, CharactersTheFontLacksComeFromAnotherFont)
{
    // U+E7C8 (private use) and the box-drawing arms are missing from the
    // label's own font; the label still measures them.
    for (const std::string text : {"\xEE\x9F\x88", "╮ (╯▽╰) ╭", "ɑβぁ", "，。！"}) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, kFont, 40);
        ASSERT_NE(label, nullptr);
        // A width above 10 shows the missing characters were measured rather than dropped, and
        // getString keeps the text as given.
        EXPECT_GT(label->getContentSize().width, 10);
        EXPECT_EQ(label->getString(), text);
    }
}

TEST_F(LabelTest, MalformedUTF8IsDroppedNotFatal)
{
    struct Case {
        std::string text;
        std::string same;  // measures like this valid text
        int characters;    // the characters kept
    };
    // Each case gives the bytes, the valid text they should measure like and how many characters
    // are kept. Invalid bytes are dropped from layout and from the character count, but getString
    // still returns the original bytes. In "a\xFF" "b" only the 0xFF is dropped, so the label
    // measures like ab with 2 characters.
    const Case cases[] = {
        {"\xE4\xBD", "", 0},                  // a Chinese character cut after two bytes
        {"\xA0", "", 0},                      // its lone last byte
        {"a\xFF" "b", "ab", 2},
        {"\xF0\x9F\x98", "", 0},              // a cut four-byte character
        {"\xC0\xAF", "", 0},                  // overlong
        {"\xE4\xBD\xA0\xE5\xA5", "\xE4\xBD\xA0", 1},
        // Valid text led by 0xEF, the last three-byte lead: fullwidth "，！？".
        {"\xEF\xBC\x8C\xEF\xBC\x81\xEF\xBC\x9F", "，！？", 3},
        {"a\xFF\xEF\xBC\x8C", "a，", 2},
        {"\xEF\xBC", "", 0},                  // a fullwidth comma cut after two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.same);
        Label* label = Label::createWithSystemFont(c.text, kFont, 40);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, widthOf(c.same, 40));
        EXPECT_EQ(label->getStringLength(), c.characters);
        EXPECT_EQ(label->getString(), c.text);
    }
}
