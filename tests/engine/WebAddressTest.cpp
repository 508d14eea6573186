/*
 * Checks that isWebAddress accepts only http and https addresses with a host, in any letter case,
 * and refuses other schemes, control characters, spaces, leading junk and empty text.
 */
#include <gtest/gtest.h>

#include "network/WebAddress.h"

TEST(WebAddress, OnlyWellFormedHttpAndHttpsAddressesInAnyCase)
{
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://a.example/", true},     {"HTTPS://a.example/x?y=1", true}, {"https://a", true},
        {"HtTp://a.example/", true},
        {"http://", false},              {"http:///path", false},           {"ftp://a.example/", false},
        {"javascript:alert(1)", false},  {"http://a.example/\n", false},    {"http://a b/", false},
        {"-http://a.example/", false},   {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cocos2d::network::isWebAddress(c.url), c.ok) << c.url;
    // The 17-character prefix plus 2100 letters makes 2117 characters, which must be refused; the
    // test does not show where the length limit lies.
    EXPECT_FALSE(cocos2d::network::isWebAddress("http://a.example/" + std::string(2100, 'x')));
}
