/*
 * Checks the log output and escapeForLog, which turns outside text into a single line a terminal
 * shows literally. Control characters, C1 controls and every byte of an invalid, overlong or
 * out-of-range UTF-8 sequence become backslash escapes, while valid printable UTF-8 passes
 * through. A backslash is doubled, so an escape in the output can't be mistaken for the same
 * characters in the input. Given a limit, the output is cut before any character or escape that
 * would cross it, and the count of input bytes left is appended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ccLog.h"

TEST(Log, LongLinesAreTruncatedNotOverrun)
{
    std::string longText(10000, 'x');
    testing::internal::CaptureStderr();
    cocos2d::log("%s", longText.c_str());
    std::string out = testing::internal::GetCapturedStderr();
    // A 10000-byte message is cut to between 1000 and 5000 bytes and still ends with a newline.
    EXPECT_GT(out.size(), 1000u);
    EXPECT_LT(out.size(), 5000u);
    EXPECT_EQ(out.back(), '\n');
}

TEST(Log, OutsideTextIsEscapedForTheTerminal)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"plain", "version|title", "version|title"},
        {"colour and screen clear", "\x1b[31mred\x1b[2J\x1b[H", "\\x1b[31mred\\x1b[2J\\x1b[H"},
        {"title change (OSC, BEL)", "\x1b]0;pwned\x07ok", "\\x1b]0;pwned\\x07ok"},
        {"line breaks and tab", "a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"zero byte and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 controls: CSI and NEL", "\xc2\x9b" "31m\xc2\x85", "\\xc2\\x9b31m\\xc2\\x85"},
        {"first and last C1", "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
        {"first printable after C1", "\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        {"Chinese unchanged", "旋梦问答，谁敢来挑战自己的节操？", "旋梦问答，谁敢来挑战自己的节操？"},
        {"emoji unchanged", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"lone continuation and bad lead", "a\x80z\xff", "a\\x80z\\xff"},
        {"truncated sequence", "\xe6\x97", "\\xe6\\x97"},
        {"overlong ESC", "\xc0\x9b", "\\xc0\\x9b"},
        {"overlong slash", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"backslash doubled", "\\x1b is text", "\\\\x1b is text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cocos2d::escapeForLog(c.text), c.shown);
    }
}

TEST(Log, LongOutsideTextIsCutAtACharacterAndCounted)
{
    // 3-byte characters: a cut inside one would leave half a character.
    std::string chinese;
    for (int i = 0; i < 10; ++i) chinese += "节";
    // Each 节 is three bytes in and out: three make 9, a fourth would reach 12, past the limit of
    // 10, so 30 - 9 = 21 bytes are reported left.
    EXPECT_EQ(cocos2d::escapeForLog(chinese, 10), "节节节... (21 more bytes)");
    // An escape is never cut in two.
    EXPECT_EQ(cocos2d::escapeForLog("ab\x1b", 5), "ab... (1 more bytes)");
    EXPECT_EQ(cocos2d::escapeForLog(std::string(5, 'x'), 5), "xxxxx");

    const std::string huge(1 << 20, '\x1b');
    const std::string shown = cocos2d::escapeForLog(huge);
    // A megabyte of escape characters still comes out within the default limit plus room for the
    // suffix, with no raw escape byte left.
    EXPECT_LE(shown.size(), cocos2d::kLogValueLimit + 40);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
}
