/*
 * Tests the driver's command-line parser, which fills an Options record or fails with a non-empty
 * error message. With no arguments it opens the window, and a script alone still plays in the
 * window.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

TEST(CommandLine, DefaultsToTheWindow) {
    Options o;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({}, &o, &error)) << error;
    EXPECT_FALSE(o.headless);
    // -1 means the network was never set on the command line; "down" reads as 0.
    EXPECT_EQ(o.net, -1);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.launchNotificationCoins.has_value());
}

TEST(CommandLine, AScriptWithoutHeadlessPlaysInTheWindow) {
    Options o;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--script", "a.txt"}, &o, &error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.script, "a.txt");
}

TEST(CommandLine, ReadsEveryOption) {
    Options o;
    std::string error;
    // Uses both the separate-value form and the "=" form. The region endpoints are split at the
    // comma into the IP URL and the area URL.
    ASSERT_TRUE(CommandLine::parse({"--headless", "--script", "-", "--data-dir", "/tmp/d", "--online-config=p.json",
                                    "--seed", "42", "--launch-notification", "30", "--region-endpoints",
                                    "http://127.0.0.1:1/server/myip.jsp,http://127.0.0.1:1/service/getIpInfo.php?ip=",
                                    "--net", "down", "--resources", "/r"},
                                   &o, &error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.onlineConfig, "p.json");
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_EQ(o.launchNotificationCoins.value_or(0), 30);
    EXPECT_EQ(o.regionIpUrl, "http://127.0.0.1:1/server/myip.jsp");
    EXPECT_EQ(o.regionAreaUrl, "http://127.0.0.1:1/service/getIpInfo.php?ip=");
    EXPECT_EQ(o.net, 0);
    EXPECT_EQ(o.resourcesDir, "/r");
}

TEST(CommandLine, RejectsWhatCannotRun) {
    // Rejected are: unknown flags, headless with nothing to run, missing or malformed values, a
    // seed that is negative or too large, an unknown network state, anything but exactly two http
    // endpoints, an empty data directory, a value attached to a plain flag, and --online-config
    // with no value.
    const std::vector<std::vector<std::string>> bad = {
        {"--fullscreen"},
        {"--headless"},                        // nothing to run
        {"--headless", "--script"},            // missing value
        {"--seed", "banana"},
        {"--seed", "-1"},
        {"--seed", "99999999999"},
        {"--launch-notification", "3x"},
        {"--net", "sideways"},
        {"--region-endpoints", "http://a"},
        {"--region-endpoints", "http://a,http://b,http://c"},
        {"--region-endpoints", "ftp://a,http://b"},
        {"--data-dir", ""},
        {"--headless=yes", "--script", "a"},
        {"--online-config"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        std::string joined;
        // Joins the arguments only so that a failure message shows the offending command line.
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(CommandLine::parse(args, &o, &error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}
