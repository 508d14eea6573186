#include <gtest/gtest.h>

#include <numeric>

#include "Base.h"
#include "GameTestSupport.h"

USING_NS_CC;

namespace {

struct CutCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(WrappedLabel, CutsCharactersByTheirLeadByte)
{
    const CutCase cases[] = {
        {"", {}},
        {"1.  阿", {"1", ".", " ", " ", "阿"}},
        {"阿拉丁", {"阿", "拉", "丁"}},
        {"\xC3\xA9x", {"\xC3\xA9", "x"}},                     // two-byte character
        {"\xF0\x9F\x98\x80" "a", {"\xF0\x9F\x98\x80", "a"}},  // four-byte character
        {"\xEE\x9F\x88" "g", {"\xEE\x9F\x88", "g"}},          // private-use character
        // Broken text: a stray continuation byte and characters cut short
        // stay pieces of their own and never swallow their neighbours.
        {"\x80" "a", {"\x80", "a"}},
        {"\xE9\x98" "a", {"\xE9\x98", "a"}},
        {"a\xE9\x98", {"a", "\xE9\x98"}},
        {"\xF0\x9F" "阿", {"\xF0\x9F", "阿"}},
        {"\xFF\xFE", {"\xFF", "\xFE"}},
    };
    for (const CutCase& c : cases) {
        const std::vector<std::string> pieces = Base::splitCharacters(c.text);
        EXPECT_EQ(pieces, c.pieces) << "text: \"" << c.text << "\"";
        EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), std::string()), c.text);
    }
}

// Where the lines of a text start, with the breaking rules: characters 20
// wide, a line of 100 (the fifth character would start the second line).
TEST(WrappedLabel, ClosingPunctuationStaysAndLatinWordsMoveWhole)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> starts;  // indices of the characters that start lines
    };
    const Case cases[] = {
        {"Chinese breaks anywhere", "一二三四五六七八九", {4, 8}},
        {"a Chinese comma stays with the line before", "一二三四，五六七八", {5}},
        {"so do a run of closing marks", "一二三四？）五六七", {6}},
        {"and ASCII punctuation", "一二三四,五六七八", {5}},
        {"a Latin word moves whole", "ab up", {3}},
        {"accented letters are letters", "一二dòng三", {2, 6}},
        {"a word wider than a line is cut", "upside_down", {4, 8}},
        {"digits make a word", "一二三25张", {3}},
        {"blanks before closing punctuation stay with it", "一二三   ？四", {7}},
        {"so do blanks after the break", "一二三四    ？五", {9}},
        {"a bracket holding only blanks moves whole", "一二『   』三", {2, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> characters = Base::splitCharacters(c.text);
        const std::vector<Size> sizes(characters.size(), Size(20, 30));
        const std::vector<Base::Placement> plan = Base::planWrappedLayout(sizes, 0, 0, 100, 0, characters);
        std::vector<int> starts;
        for (size_t i = 1; i < plan.size(); ++i)
            if (plan[i].parent != static_cast<int>(i) - 1) starts.push_back(static_cast<int>(i));
        EXPECT_EQ(starts, c.starts);
    }
}

// Blanks that hang past the end of a line take no room: the closing
// punctuation after them follows the last blank that fits.
TEST(WrappedLabel, HangingBlanksTakeNoRoom)
{
    const std::vector<std::string> characters = Base::splitCharacters("一二三   ？四");
    const std::vector<Size> sizes(characters.size(), Size(20, 30));
    const std::vector<Base::Placement> plan = Base::planWrappedLayout(sizes, 0, 0, 100, 0, characters);
    const float advances[] = {0, 20, 20, 20, 20, 0, 0, 20};
    for (size_t i = 1; i < 7; ++i) EXPECT_FLOAT_EQ(plan[i].position.x, advances[i]) << i;
}

// Characters 48 wide and 50 high, a line 400 wide: the ninth character brings
// the running width to 432 and so opens the second line.
TEST(WrappedLabel, WrapsWhenTheRunningWidthReachesTheLine)
{
    const std::vector<Size> sizes(18, Size(48, 50));
    const std::vector<Base::Placement> plan = Base::planWrappedLayout(sizes, 2, -20, 400);
    ASSERT_EQ(plan.size(), sizes.size());
    for (int i = 1; i < 18; ++i) {
        SCOPED_TRACE(i);
        if (i == 8 || i == 16) {
            // A line's first character hangs on the first character of the line above.
            EXPECT_EQ(plan[i].parent, i - 8);
            EXPECT_FLOAT_EQ(plan[i].position.x, 0);
            EXPECT_FLOAT_EQ(plan[i].position.y, -25 + 20);
        } else {
            EXPECT_EQ(plan[i].parent, i - 1);
            EXPECT_FLOAT_EQ(plan[i].position.x, 48 + 2);
            EXPECT_FLOAT_EQ(plan[i].position.y, 25);
        }
    }
}

TEST(WrappedLabel, ANewLineRestartsFromTheFirstCharactersWidth)
{
    // A narrow first character: after the break the running width restarts
    // from its 10, not from the 60 of the character that broke the line.
    std::vector<Size> sizes = {Size(10, 40), Size(60, 40), Size(60, 40), Size(60, 40), Size(60, 40)};
    const std::vector<Base::Placement> plan = Base::planWrappedLayout(sizes, 0, 0, 130);
    EXPECT_EQ(plan[1].parent, 0);
    EXPECT_EQ(plan[2].parent, 0);  // 10 + 60 + 60 = 130 reaches the width
    EXPECT_EQ(plan[3].parent, 2);  // 10 + 60 = 70
    EXPECT_EQ(plan[4].parent, 2);  // 10 + 60 = 130 again: a third line under the second's head
    EXPECT_FLOAT_EQ(plan[4].position.y, -20);
}

TEST(WrappedLabel, LinesKeepAtLeastTheMinimumLineBox)
{
    // Characters 30 high in a box of 60: the second line's centre lies
    // 60 - 20 below the first's, measured from the head's bottom at 0.
    const std::vector<Size> sizes(3, Size(48, 30));
    const std::vector<Base::Placement> plan = Base::planWrappedLayout(sizes, 0, -20, 100, 60);
    EXPECT_EQ(plan[2].parent, 0);
    EXPECT_FLOAT_EQ(plan[2].position.y, 15 - 40);
    // A box smaller than the characters changes nothing.
    EXPECT_FLOAT_EQ(Base::planWrappedLayout(sizes, 0, -20, 100, 10)[2].position.y, -15 + 20);
    // Within a line characters stay centred on each other.
    EXPECT_FLOAT_EQ(plan[1].position.y, 15);
}

TEST(WrappedLabel, OneCharacterHasNothingToPlace)
{
    EXPECT_EQ(Base::planWrappedLayout({Size(48, 50)}, 0, -20, 400).size(), 1u);
    EXPECT_TRUE(Base::planWrappedLayout({}, 0, -20, 400).empty());
}

class WrappedLabelTree : public GameTest {};

TEST_F(WrappedLabelTree, EachCharacterHangsOnTheOneBefore)
{
    Label* first = Base::createWrappedLabel("阿拉丁", Base::kFont, 36, 0, -20, 500);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "阿");
    ASSERT_EQ(first->getChildren().size(), 1u);
    Label* second = dynamic_cast<Label*>(first->getChildren().at(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getString(), "拉");
    EXPECT_EQ(second->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(second->getPositionX(), first->getContentSize().width);
    ASSERT_EQ(second->getChildren().size(), 1u);

    Label* single = Base::createWrappedLabel("阿", Base::kFont, 36, 0, -20, 500);
    EXPECT_TRUE(single->getChildren().empty());
    Label* empty = Base::createWrappedLabel("", Base::kFont, 36, 0, -20, 500);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");
}

}  // namespace
