/*
 * Parses a line-based test script into ScriptCommand records, one for each line that is neither
 * blank nor a comment, and checks every argument before anything runs. Script::parse splits each
 * line into words and picks the command by its first word (for expect, by its second). It fills
 * the kind and whichever of numbers, integer, name, text and args that command uses. Free-text
 * tails are cut from the raw line by restAfterWords so that inner blanks survive. Numbers go
 * through parseNumber or parseInt and are capped by kMaxCoordinate or kMaxSeconds, and where
 * formats a command's position for messages.
 */
#include "Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Splits on whitespace; runs of blanks give no empty words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The text after the first `count` words, with its leading blanks removed.
std::string restAfterWords(const std::string& line, int count) {
    // Skips count words, each with the blanks before it, then the blanks after the last one.
    // Example: "expect store k  a b" with count 3 gives "a b".
    size_t i = 0;
    for (int w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.substr(i);
}

// "\n" in a script stands for a line break inside a label, "\\" for a backslash,
// and inside a quoted text "\"" for a quote.
std::string unescape(const std::string& s, bool quoted = false) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        // Only these escapes are decoded. Any other backslash is kept, so "\t" stays two
        // characters, and so does a lone trailing backslash.
        if (s[i] == '\\' && (next == 'n' || next == '\\' || (quoted && next == '"'))) {
            out += next == 'n' ? '\n' : next;
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The text of a text expectation: as written, or between double quotes when
// it has to keep blanks at either end. False for an unterminated quote.
bool expectedText(const std::string& rest, std::string* text) {
    // Unquoted text is taken whole, including any quotes inside it.
    if (rest.empty() || rest[0] != '"') {
        *text = unescape(rest);
        return true;
    }
    // A lone quote, or a text that opens with a quote but does not end with one, is refused.
    if (rest.size() < 2 || rest.back() != '"') return false;
    const std::string inner = rest.substr(1, rest.size() - 2);
    // The closing quote must not be an escaped one.
    size_t backslashes = 0;
    // An odd count means the final quote is escaped: inner text ab followed by one backslash is
    // refused, while ab followed by two backslashes gives ab and one backslash.
    for (size_t i = inner.size(); i > 0 && inner[i - 1] == '\\'; --i) ++backslashes;
    if (backslashes % 2 == 1) return false;
    *text = unescape(inner, true);
    return true;
}

// Far beyond the screen (640 x 1136) and any script's patience, well inside
// what the conversions downstream can hold.
const double kMaxCoordinate = 100000;
const double kMaxSeconds = 3600;

bool parseNumber(const std::string& word, double* value) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // Rejects an empty word, trailing characters, values strtod flags with ERANGE (overflow, or
    // underflow such as 1e-400), and the infinities or NaN it parses from words like inf or nan.
    if (word.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool parseInt(const std::string& word, int* value) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The explicit range check matters where long is wider than int; errno catches overflow of
    // long itself.
    if (word.empty() || errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

std::string Script::where(const ScriptCommand& command) const {
    // Gives "file:line", with lines counted from 1 over every line, blank and comment lines
    // included.
    return _fileName + ":" + std::to_string(command.line);
}

bool Script::parse(const std::string& text, const std::string& fileName, std::string* error) {
    // State is reset first; on a false return, _commands keeps the commands parsed before the bad
    // line.
    _fileName = fileName;
    _commands.clear();

    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const std::vector<std::string> w = splitWords(line);
        // Only a first word starting with '#' makes the line a comment; a '#' later in the line is
        // ordinary text.
        if (w.empty() || w[0][0] == '#') continue;

        ScriptCommand c;
        c.line = lineNo;
        c.source = line;
        auto bad = [&](const std::string& why) {
            // Message shape: file:line: reason: trimmed line.
            if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why + ": " + line;
            return false;
        };
        // Every number must convert safely wherever it goes: a coordinate to
        // the engine's floats and pixels, a time to a count of frames.
        auto numbers = [&](size_t from, size_t count, double limit) {
            // Appends each converted word to c.numbers, so the order of calls fixes the indices
            // (drag's duration lands at index 4). Stops at the first word that fails or whose
            // magnitude exceeds limit.
            for (size_t k = from; k < from + count; ++k) {
                double v = 0;
                if (!parseNumber(w[k], &v) || std::fabs(v) > limit) return false;
                c.numbers.push_back(v);
            }
            return true;
        };
        const std::string& cmd = w[0];
        const size_t n = w.size();

        if (cmd == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            // The sign is checked after the magnitude, so the accepted range is 0 to 3600.
            if (n != 2 || !numbers(1, 1, kMaxSeconds) || c.numbers[0] < 0)
                return bad("wait takes seconds (0 to 3600)");
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            c.kind = cmd == "tap"    ? ScriptCommand::Kind::Tap
                     : cmd == "down" ? ScriptCommand::Kind::Down
                     : cmd == "move" ? ScriptCommand::Kind::Move
                                     : ScriptCommand::Kind::Up;
            if (n != 3 || !numbers(1, 2, kMaxCoordinate)) return bad(cmd + " takes X Y (each within 100000 of 0)");
        } else if (cmd == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if ((n != 5 && n != 6) || !numbers(1, 4, kMaxCoordinate) || (n == 6 && !numbers(5, 1, kMaxSeconds)))
                return bad("drag takes X1 Y1 X2 Y2 (each within 100000 of 0) [SECONDS up to 3600]");
            // Without a duration a drag takes 0.3 seconds; either way numbers[4] must be above 0.
            if (n == 5) c.numbers.push_back(0.3);
            if (c.numbers[4] <= 0) return bad("drag takes a duration above 0");
        } else if (cmd == "tapnode") {
            c.kind = ScriptCommand::Kind::TapNode;
            if (n != 2 || !parseInt(w[1], &c.integer)) return bad("tapnode takes a tag (an integer)");
        } else if (cmd == "monkey") {
            c.kind = ScriptCommand::Kind::Monkey;
            int seed = 1;
            // The count (1 to 1000000) goes to integer; the seed, 1 when omitted, is stored as
            // numbers[0].
            if ((n != 2 && n != 3) || !parseInt(w[1], &c.integer) || c.integer < 1 || c.integer > 1000000 ||
                (n == 3 && (!parseInt(w[2], &seed) || seed < 0)))
                return bad("monkey takes a number of events (1 to 1000000) and a seed (0 or more)");
            c.numbers.push_back(seed);
        } else if (cmd == "goto") {
            c.kind = ScriptCommand::Kind::Goto;
            if (n != 2) return bad("goto takes a class name");
            c.name = w[1];
        } else if (cmd == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            if (n != 2) return bad("shot takes a file name");
            c.name = w[1];
        } else if (cmd == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            if (n > 2) return bad("dump takes at most a file name");
            if (n == 2) c.name = w[1];
        } else if (cmd == "expect") {
            if (n < 2) return bad("expect needs what to check");
            const std::string& what = w[1];
            if (what == "scene") {
                c.kind = ScriptCommand::Kind::ExpectScene;
                if (n != 3) return bad("expect scene takes a class name");
                c.name = w[2];
            } else if (what == "text" || what == "no-text") {
                c.kind = what == "text" ? ScriptCommand::Kind::ExpectText : ScriptCommand::Kind::ExpectNoText;
                // A line's end is trimmed, but blanks inside quotes stay.
                const std::string rest = restAfterWords(line, 2);
                if (!expectedText(rest, &c.text))
                    return bad("expect " + what + " takes a text, or a text in double quotes");
                // An unquoted empty text is refused, but "" in quotes is accepted as an empty
                // text.
                if (c.text.empty() && (rest.empty() || rest[0] != '"')) return bad("expect " + what + " takes a text");
            } else if (what == "store" || what == "saved") {
                c.kind = what == "store" ? ScriptCommand::Kind::ExpectStore : ScriptCommand::Kind::ExpectSaved;
                if (n < 4) return bad("expect " + what + " takes KEY VALUE");
                c.name = w[2];
                // The value is the rest of the line, blanks included and not unescaped.
                c.text = restAfterWords(line, 3);
            } else if (what == "no-store") {
                c.kind = ScriptCommand::Kind::ExpectNoStore;
                if (n != 3) return bad("expect no-store takes a key");
                c.name = w[2];
            } else if (what == "audio") {
                c.kind = ScriptCommand::Kind::ExpectAudio;
                // pause, resume and stop take no fourth word; any other file name may be followed
                // by loop or once, which goes to text.
                const bool musicControl = n >= 3 && (w[2] == "pause" || w[2] == "resume" || w[2] == "stop");
                if (n < 3 || n > 4 || (n == 4 && (musicControl || (w[3] != "loop" && w[3] != "once"))))
                    return bad("expect audio takes a file name [loop|once], or pause, resume or stop");
                c.name = w[2];
                if (n == 4) c.text = w[3];
            } else if (what == "no-audio") {
                c.kind = ScriptCommand::Kind::ExpectNoAudio;
                if (n != 2) return bad("expect no-audio takes nothing more");
            } else if (what == "url") {
                c.kind = ScriptCommand::Kind::ExpectUrl;
                if (n != 3) return bad("expect url takes an address");
                c.name = w[2];
            } else if (what == "picture") {
                c.kind = ScriptCommand::Kind::ExpectPicture;
                if (n < 4 || !parseInt(w[2], &c.integer)) return bad("expect picture takes a tag (an integer) and a file");
                c.name = restAfterWords(line, 3);  // picture names may hold a blank ("game name.png")
            } else if (what == "visible" || what == "hidden") {
                c.kind = what == "visible" ? ScriptCommand::Kind::ExpectVisible : ScriptCommand::Kind::ExpectHidden;
                if (n != 3 || !parseInt(w[2], &c.integer)) return bad("expect " + what + " takes a tag (an integer)");
            } else if (what == "overlay") {
                c.kind = ScriptCommand::Kind::ExpectOverlay;
                if (n != 3) return bad("expect overlay takes a kind (toast, share, offerwall, ...)");
                c.name = w[2];
            } else if (what == "no-overlay") {
                c.kind = ScriptCommand::Kind::ExpectNoOverlay;
                if (n != 2) return bad("expect no-overlay takes nothing more");
            } else if (what == "no-overlap") {
                c.kind = ScriptCommand::Kind::ExpectNoOverlap;
                // Zero pairs are allowed. Each word must hold a '|' with text on both sides (A|B)
                // and is kept whole, not unescaped.
                for (size_t i = 2; i < w.size(); ++i) {
                    const size_t bar = w[i].find('|');
                    if (bar == std::string::npos || bar == 0 || bar + 1 == w[i].size())
                        return bad("expect no-overlap takes pairs of label texts allowed to overlap, TEXT1|TEXT2");
                    c.args.push_back(w[i]);
                }
            } else if (what == "no-bad-breaks") {
                c.kind = ScriptCommand::Kind::ExpectNoBadBreaks;
                if (n != 2) return bad("expect no-bad-breaks takes nothing more");
            } else if (what == "on-screen" || what == "inside") {
                c.kind = what == "on-screen" ? ScriptCommand::Kind::ExpectOnScreen : ScriptCommand::Kind::ExpectInside;
                size_t texts = 2;
                if (what == "inside") {
                    // The corners must be ordered lower left, then upper right: 0 0 640 1136
                    // passes, 640 0 0 1136 fails.
                    if (n < 6 || !numbers(2, 4, kMaxCoordinate) || c.numbers[0] > c.numbers[2] ||
                        c.numbers[1] > c.numbers[3])
                        return bad("expect inside takes X1 Y1 X2 Y2 (lower left, upper right) and texts of labels "
                                   "that may leave that rectangle");
                    texts = 6;
                }
                // Each remaining word is one text, unescaped; for on-screen the texts start right
                // after its name.
                for (size_t i = texts; i < n; ++i) c.args.push_back(unescape(w[i]));
            } else {
                return bad("unknown expectation \"" + what + "\"");
            }
        } else if (cmd == "set") {
            c.kind = ScriptCommand::Kind::SetStore;
            if (n < 4 || w[1] != "store") return bad("set takes store KEY VALUE");
            c.name = w[2];
            // Like expect store, the value is the raw rest of the line.
            c.text = restAfterWords(line, 3);
        } else if (cmd == "net") {
            c.kind = ScriptCommand::Kind::Net;
            if (n != 2 || (w[1] != "up" && w[1] != "down")) return bad("net takes up or down");
            c.integer = w[1] == "up" ? 1 : 0;
        } else if (cmd == "disk") {
            c.kind = ScriptCommand::Kind::Disk;
            if (n != 2 || (w[1] != "full" && w[1] != "ok")) return bad("disk takes full or ok");
            // full is stored as ENOSPC, ok as 0.
            c.integer = w[1] == "full" ? ENOSPC : 0;
        } else if (cmd == "share-result") {
            c.kind = ScriptCommand::Kind::ShareResult;
            if (n != 2 || !parseInt(w[1], &c.integer)) return bad("share-result takes a status code");
        } else if (cmd == "await-http") {
            c.kind = ScriptCommand::Kind::AwaitHttp;
            if (n > 2 || (n == 2 && (!numbers(1, 1, kMaxSeconds) || c.numbers[0] <= 0)))
                return bad("await-http takes at most a time limit in seconds (above 0, up to 3600)");
            // Without a limit, the time limit is 5 seconds.
            if (n == 1) c.numbers.push_back(5.0);
        } else if (cmd == "http-replies") {
            c.kind = ScriptCommand::Kind::HttpReplies;
            if (n != 2 || (w[1] != "wait" && w[1] != "live")) return bad("http-replies takes wait or live");
            // wait is stored as 1, live as 0.
            c.integer = w[1] == "wait" ? 1 : 0;
        } else if (cmd == "native") {
            c.kind = ScriptCommand::Kind::Native;
            if (n < 2) return bad("native takes an event name and its arguments");
            c.name = w[1];
            // Arguments are kept as raw words, not unescaped.
            c.args.assign(w.begin() + 2, w.end());
        } else {
            return bad("unknown command \"" + cmd + "\"");
        }
        // Only commands whose checks all passed reach the list.
        _commands.push_back(std::move(c));
    }
    return true;
}
