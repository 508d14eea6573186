#include <gtest/gtest.h>

#include "base/ccLog.h"

TEST(Log, LongLinesAreTruncatedNotOverrun)
{
    std::string longText(10000, 'x');
    testing::internal::CaptureStderr();
    cocos2d::log("%s", longText.c_str());
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_GT(out.size(), 1000u);
    EXPECT_LT(out.size(), 5000u);
    EXPECT_EQ(out.back(), '\n');
}
