/*
 * Checks parseJson's depth bound, its error texts and how it resets the document on failure.
 * nested() wraps a 1 in depth copies of open and close, so nested("[", 2, "]") gives "[[1]]". Each
 * call passes the text, a depth bound, the output document and, optionally, an error string.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/JsonParse.h"

namespace {

std::string nested(const std::string& open, unsigned depth, const std::string& close) {
    std::string text;
    for (unsigned i = 0; i < depth; ++i) text += open;
    text += "1";
    for (unsigned i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

TEST(JsonParse, NestingUpToTheBoundParsesAndOneMoreIsRefused)
{
    struct Case {
        const char* open;
        const char* close;
    } cases[] = {{"[", "]"}, {"{\"k\":", "}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        rapidjson::Document doc;
        std::string error;
        EXPECT_TRUE(cocos2d::parseJson(nested(c.open, 4, c.close), 4, &doc, &error)) << error;
        EXPECT_FALSE(doc.IsNull());
        // Depth 4 equals the bound and parses, but depth 5 must fail with the depth message. It
        // must also leave the document null, even though a good document was parsed into it just
        // before.
        EXPECT_FALSE(cocos2d::parseJson(nested(c.open, 5, c.close), 4, &doc, &error));
        EXPECT_TRUE(doc.IsNull());
        EXPECT_EQ(error, "nests deeper than 4 levels");
    }
}

TEST(JsonParse, HugeNestingNeitherCrashesNorRecurses)
{
    // Far more than a recursive parser's stack survives, closed and unclosed.
    const std::string open(1 << 20, '[');
    for (const std::string& text : {open, open + std::string(1 << 20, ']')}) {
        rapidjson::Document doc;
        std::string error;
        // The unclosed text fails with the depth message rather than an end-of-input error, so
        // depth is checked while reading, before the end of the text is reached.
        EXPECT_FALSE(cocos2d::parseJson(text, 64, &doc, &error));
        EXPECT_EQ(error, "nests deeper than 64 levels");
    }
    // Even with no practical bound, the parse itself stays off the stack.
    rapidjson::Document doc;
    EXPECT_TRUE(cocos2d::parseJson(nested("[", 100000, "]"), 1000000, &doc));
}

TEST(JsonParse, MalformedTextSaysWhereAndLeavesTheDocumentNull)
{
    rapidjson::Document doc;
    ASSERT_TRUE(cocos2d::parseJson("{\"a\":\"b\"}", 8, &doc));
    ASSERT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["a"].GetString(), "b");

    std::string error;
    EXPECT_FALSE(cocos2d::parseJson("{\"a\":", 8, &doc, &error));
    EXPECT_TRUE(doc.IsNull());
    EXPECT_EQ(error.rfind("is not JSON: ", 0), 0u) << error;
    // The text {"a": is five bytes long, so offset 5 is the end of the text, where a value was
    // expected.
    EXPECT_NE(error.find("at offset 5"), std::string::npos) << error;

    // The length bounds the text: a NUL inside is a byte like any other.
    const std::string withNul("{}\0{}", 5);
    // Parsing runs to the given length, not to the NUL, so the bytes after the first object make
    // the text fail.
    EXPECT_FALSE(cocos2d::parseJson(withNul, 8, &doc, &error));
    EXPECT_FALSE(cocos2d::parseJson(std::string(), 8, &doc, &error));
}
