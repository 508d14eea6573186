#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

// What zivara-quiz was asked to do.
struct Options {
    bool help = false;
    bool headless = false;
    std::string script;        // a file, or "-" for standard input (headless only)
    std::string dataDir;       // empty: the default under $XDG_DATA_HOME
    std::string onlineConfig;  // a JSON file or an http(s) address; empty: none
    std::optional<unsigned> seed;
    std::optional<int> launchNotificationCoins;
    // The launching notification's user information as given, KEY=VALUE each.
    std::vector<std::pair<std::string, std::string>> launchNotificationInfo;
    std::string regionIpUrl;    // both empty: the built-in endpoints
    std::string regionAreaUrl;
    int net = -1;               // -1 real probe, 0 down, 1 up
    std::string resourcesDir;   // empty: the compiled-in directory
};

class CommandLine {
public:
    // False with a one-line reason in `error` for an unknown option, a missing
    // or malformed value, or options that don't go together.
    static bool parse(const std::vector<std::string>& args, Options* options, std::string* error);
    static std::string usage();
};
