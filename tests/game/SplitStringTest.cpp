/*
 * Table test for splitString: empty pieces between, before or after delimiters are dropped, and
 * every other piece comes back byte for byte, multibyte text and stray carriage returns included.
 */
#include <gtest/gtest.h>

#include "splitString.h"

namespace {

struct SplitCase {
    const char* text;
    char delimiter;
    std::vector<std::string> pieces;
};

TEST(SplitString, DropsEmptyPiecesAndKeepsEverythingElse)
{
    const SplitCase cases[] = {
        {"|a||b|", '|', {"a", "b"}},
        {"", '|', {}},
        {"|||", '|', {}},
        {"no bar here", '|', {"no bar here"}},
        {"3|标题|正文|http://x", '|', {"3", "标题", "正文", "http://x"}},
        // Not trimmed: blanks and carriage returns stay in the piece.
        {" a \r\n\nb\r\n", '\n', {" a \r", "b\r"}},
        {"a", '|', {"a"}},
        {"|", '|', {}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitString(c.text, c.delimiter), c.pieces) << "text: \"" << c.text << "\"";
    }
}

}  // namespace
