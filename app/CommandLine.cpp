/*
 * Turns the program's argument list into an Options value, or into a one-line reason for refusing
 * it. CommandLine::parse walks the arguments left to right and splits any argument that starts
 * with "--" and holds an '=' into a name and an inline value. It then passes each known name to
 * its own check: parseInteger reads the numeric options and isHttpUrl checks the region endpoints.
 * usage returns the help text for the same options.
 */
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Accepts only a whole base-10 number in [min, max]. An empty text, trailing characters ("12x"),
// an overflowing strtoll result or a value past the bounds gives false and leaves *value
// unchanged.
bool parseInteger(const std::string& text, long long min, long long max, long long* value) {
    if (text.empty()) return false;
    // strtoll reports overflow only through errno, so it is cleared first; a value left from an
    // earlier call would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *value = v;
    return true;
}

// Checks only the scheme prefix; a string shorter than the prefix just fails to match.
bool isHttpUrl(const std::string& s) {
    return s.compare(0, 7, "http://") == 0 || s.compare(0, 8, "https://") == 0;
}

}  // namespace

std::string CommandLine::usage() {
    return "usage: zivara-quiz [[--headless] --script FILE|-] [--data-dir DIR] [--online-config FILE|URL]\n"
           "                   [--seed N] [--launch-notification COINS] [--launch-notification-info KEY=VALUE]\n"
           "                   [--region-endpoints URL1,URL2]\n"
           "                   [--net up|down] [--resources DIR]\n";
}

// Builds into a local Options and copies it to *options only after every argument and the final
// cross-check pass, so on false the caller's options are untouched. Repeating an option overwrites
// the earlier value, except --launch-notification-info, which appends.
bool CommandLine::parse(const std::vector<std::string>& args, Options* options, std::string* error) {
    Options o;
    // error may be null; the lambda returns false so that each failure is a single return
    // fail(...).
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Only arguments starting with "--" are split, and at the first '=':
        // "--launch-notification-info=k=v" gives the value "k=v". "-h=1" stays whole and is
        // reported as unknown.
        const size_t eq = name.find('=');
        if (name.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }
        // Takes the inline value if there is one, else consumes the next argument as it stands and
        // advances i so the loop skips it, even when it starts with "--": "--script --headless"
        // sets script to "--headless". False only when no argument is left.
        auto takeValue = [&](std::string* out) {
            if (hasInlineValue) {
                *out = value;
            } else if (i + 1 < args.size()) {
                *out = args[++i];
            } else {
                return false;
            }
            return true;
        };
        // True for a bare switch; "--headless=yes" is refused rather than read as on.
        auto flag = [&]() { return !hasInlineValue; };

        if (name == "--help" || name == "-h") {
            if (!flag()) return fail(name + " takes no value");
            o.help = true;
        } else if (name == "--headless") {
            if (!flag()) return fail(name + " takes no value");
            o.headless = true;
        } else if (name == "--script") {
            if (!takeValue(&o.script) || o.script.empty()) return fail("--script needs a file (or - for standard input)");
        } else if (name == "--data-dir") {
            if (!takeValue(&o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a directory");
        } else if (name == "--online-config") {
            if (!takeValue(&o.onlineConfig) || o.onlineConfig.empty())
                return fail("--online-config needs a JSON file or an http(s) address");
        } else if (name == "--seed") {
            std::string v;
            long long n = 0;
            // The range is checked as long long before narrowing, so the cast below cannot wrap:
            // "4294967296" fails, "4294967295" is kept.
            if (!takeValue(&v) || !parseInteger(v, 0, UINT_MAX, &n))
                return fail("--seed needs a whole number from 0 to " + std::to_string(UINT_MAX) + ", got \"" + v + "\"");
            o.seed = static_cast<unsigned>(n);
        } else if (name == "--launch-notification") {
            std::string v;
            long long n = 0;
            if (!takeValue(&v) || !parseInteger(v, INT_MIN, INT_MAX, &n))
                return fail("--launch-notification needs a number of coins, got \"" + v + "\"");
            o.launchNotificationCoins = static_cast<int>(n);
        } else if (name == "--launch-notification-info") {
            std::string v;
            // A missing value leaves v empty and eq at npos. eq 0 refuses an empty key ("=x"),
            // while an empty value ("KEY=") is kept.
            const size_t eq = takeValue(&v) ? v.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0)
                return fail("--launch-notification-info needs KEY=VALUE, got \"" + v + "\"");
            o.launchNotificationInfo.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (name == "--region-endpoints") {
            std::string v;
            if (!takeValue(&v)) return fail("--region-endpoints needs two addresses: URL1,URL2");
            const size_t comma = v.find(',');
            // Exactly one comma: "a" and "a,b,c" both fail. Each half must then carry an http or
            // https scheme.
            if (comma == std::string::npos || v.find(',', comma + 1) != std::string::npos)
                return fail("--region-endpoints needs two addresses separated by one comma, got \"" + v + "\"");
            o.regionIpUrl = v.substr(0, comma);
            o.regionAreaUrl = v.substr(comma + 1);
            if (!isHttpUrl(o.regionIpUrl) || !isHttpUrl(o.regionAreaUrl))
                return fail("--region-endpoints takes http:// or https:// addresses, got \"" + v + "\"");
        } else if (name == "--net") {
            std::string v;
            if (!takeValue(&v) || (v != "up" && v != "down")) return fail("--net takes up or down, got \"" + v + "\"");
            // The default of -1 remains only when --net is absent.
            o.net = v == "up" ? 1 : 0;
        } else if (name == "--resources") {
            if (!takeValue(&o.resourcesDir) || o.resourcesDir.empty()) return fail("--resources needs a directory");
        } else {
            return fail("unknown option \"" + args[i] + "\"");
        }
    }
    // With --help nothing is cross-checked, so "--headless --help" succeeds without a script.
    if (!o.help) {
        if (o.headless && o.script.empty()) return fail("--headless needs --script FILE (or --script - for standard input)");
    }
    *options = o;
    return true;
}
