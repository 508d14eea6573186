#include "ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <thread>
#include <chrono>

#include "Monkey.h"
#include "SceneInspector.h"
#include "SceneRegistry.h"
#include "SimpleAudioEngine.h"
#include "StandInControl.h"
#include "UrlOpener.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/ccLog.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "network/HttpClient.h"
#include "platform/UserDefault.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

namespace testing = cocos2d::testing;
using Kind = ScriptCommand::Kind;

namespace {

// Quotes at most `limit` items and then gives the total, so 15 items with the default limit show
// twelve quoted names followed by ", ... (15 in all)"; an empty list reads "nothing".
std::string joined(const std::vector<std::string>& items, size_t limit = 12) {
    std::string out;
    for (size_t i = 0; i < items.size() && i < limit; ++i) {
        if (i) out += ", ";
        out += "\"" + items[i] + "\"";
    }
    if (items.size() > limit) out += ", ... (" + std::to_string(items.size()) + " in all)";
    return out.empty() ? "nothing" : out;
}

// The driver's messages quote script lines, label texts and stored values:
// each is shown whole, with its control characters escaped.
std::string escapeWhole(const std::string& text) {
    return cocos2d::escapeForLog(text, std::string::npos);
}

// Names as a short list: a run of numbered names ("G01", "G02", ... "G50")
// as its first and last, "G01-G50"; the others as they are.
std::string compactNames(const std::vector<std::string>& names) {
    // Numbered names by their letters and digit count, each group sorted by number.
    std::map<std::string, std::map<long, std::string>> numbered;
    // The group key is the text before the first digit plus the digit count, as "G01" -> "G#2". A
    // name yields no group (empty) when it starts with a digit, has no digits, has a non-digit
    // after its digits, or has more than 9 digits, so the number always fits a long.
    auto groupOf = [](const std::string& name) {
        const size_t digits = name.find_first_of("0123456789");
        if (digits == 0 || digits == std::string::npos || name.size() - digits > 9 ||
            name.find_first_not_of("0123456789", digits) != std::string::npos)
            return std::string();
        return name.substr(0, digits) + "#" + std::to_string(name.size() - digits);
    };
    // First pass: numbered names go into their group under their numeric value; "G1" and "G01"
    // differ in digit count and so land in different groups.
    for (const std::string& name : names) {
        const std::string group = groupOf(name);
        if (!group.empty()) numbered[group][std::stol(name.substr(name.find_first_of("0123456789")))] = name;
    }
    std::vector<std::string> items;
    // Second pass keeps the order of first appearance: plain names stay where they are, and a
    // group's runs are written where its first member appears, after which the group is erased.
    for (const std::string& name : names) {
        const std::string group = groupOf(name);
        if (group.empty()) {
            items.push_back(name);
            continue;
        }
        auto found = numbered.find(group);
        if (found == numbered.end()) continue;  // its group is listed already
        const std::map<long, std::string>& run = found->second;
        // A run grows while the next key is one more than the last, so G01, G02, G03, G05 give
        // "G01-G03" and then "G05".
        for (auto it = run.begin(); it != run.end();) {
            auto last = it;
            while (std::next(last) != run.end() && std::next(last)->first == last->first + 1) ++last;
            items.push_back(last == it ? it->second : it->second + "-" + last->second);
            it = std::next(last);
        }
        numbered.erase(found);
    }
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Accepts the whole string as a decimal int: "42", "-7" and "042" pass; "", "4.5", "12a" and
// values beyond int range, whether caught by ERANGE or by the range test, fail.
bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= INT_MIN && v <= INT_MAX;
}

// Whole or not at all: a dump cut short by a full disk or a file-size limit
// leaves no file at the name.
bool writeFile(const std::string& path, const std::string& content) {
    return cocos2d::FileUtils::writeFileWhole(path, content);
}

}  // namespace

// The clock decides how frames pass: in the window's real loop, or headlessly in fixed steps.
ScriptDriver::ScriptDriver(std::string outputDir, Clock clock) : _outputDir(std::move(outputDir)), _clock(clock) {}

// Only goto targets are checked before running; the first unknown scene stops the check, and the
// message lists the registered scenes compactly. `error` may be null.
bool ScriptDriver::check(const Script& script, std::string* error) {
    for (const ScriptCommand& c : script.commands()) {
        if (c.kind == Kind::Goto && !SceneRegistry::has(c.name)) {
            if (error) {
                *error = script.where(c) + ": unknown scene \"" + c.name + "\"; goto takes " +
                         compactNames(SceneRegistry::names()) + ": " + c.source;
            }
            return false;
        }
    }
    return true;
}

// Returns Bad without running any command if a goto names an unknown scene.
int ScriptDriver::run(const Script& script) {
    std::string error;
    if (!check(script, &error)) {
        std::fprintf(stderr, "%s\n", escapeWhole(error).c_str());
        return Bad;
    }
    // `http-replies` at the top of the script holds from the first frame on,
    // which runs before the script (the launch may have sent requests).
    for (const ScriptCommand& c : script.commands()) {
        // Only the unbroken run of http-replies lines at the very top is applied here; the main
        // loop runs them again, which just sets the same flag.
        if (c.kind != Kind::HttpReplies) break;
        execute(script, c);
    }
    frames(1);
    for (const ScriptCommand& c : script.commands()) {
        // A closed window counts as success: the run stops quietly with Ok.
        if (windowClosed()) return Ok;  // the person watching closed it
        const Outcome outcome = execute(script, c);
        if (outcome != Ok) return outcome;
        // frames records a stall while waiting for replies; the check comes after each command so
        // the failure names the command during which the stall happened.
        if (_stalledRequests) {
            return fail(script, c, std::to_string(_stalledRequests) + " HTTP request(s) still unanswered after " +
                                       std::to_string(int(kResponseWaitLimit)) +
                                       " s of real time (a server that hangs on purpose wants `http-replies live`)");
        }
    }
    return Ok;
}

// For expectations the game did not meet: the message is shown without the script line.
ScriptDriver::Outcome ScriptDriver::fail(const Script& script, const ScriptCommand& c, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", script.where(c).c_str(), escapeWhole(message).c_str());
    return Failed;
}

// For a script line that cannot be carried out: the line as written is quoted after the message.
ScriptDriver::Outcome ScriptDriver::bad(const Script& script, const ScriptCommand& c, const std::string& message) {
    std::fprintf(stderr, "%s: %s: %s\n", script.where(c).c_str(), escapeWhole(message).c_str(),
                 escapeWhole(c.source).c_str());
    return Bad;
}

// Headless runs never report a closed window; in a real window, a missing view, a close request or
// an ending director all count.
bool ScriptDriver::windowClosed() const {
    if (_clock != Clock::Real) return false;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    return !view || view->windowShouldClose() || director->isEnding();
}

// A count of zero or less passes no time under either clock.
void ScriptDriver::frames(long count) {
    if (_clock == Clock::Real) {
        cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
        if (view && count > 0) cocos2d::Application::runFrames(view, count * double(kFrameTime));
        return;
    }
    auto* http = cocos2d::network::HttpClient::getInstance();
    for (long i = 0; i < count; ++i) {
        // Game time does not pass while the network is still answering: a
        // reply reaches the game in the frame after its request, however slow
        // the worker thread is on a busy machine.
        if (_awaitResponses && !_stalledRequests && !http->waitForResponses(kResponseWaitLimit))
            _stalledRequests = http->getPendingCount();
        // Each headless step has the same fixed length, so game time depends only on the number of
        // frames.
        testing::stepFrames(1, kFrameTime);
    }
}

// Phase 0 begins a touch, 1 moves it, any other value ends it; each call costs one frame.
void ScriptDriver::touch(int phase, float x, float y) {
    const cocos2d::Vec2 p(x, y);
    if (phase == 0) testing::touchBegan(p);
    else if (phase == 1) testing::touchMoved(p);
    else testing::touchEnded(p);
    frames(1);
}

void ScriptDriver::drag(double x1, double y1, double x2, double y2, double seconds) {
    // At least one move, even for a zero-second drag; the whole drag takes steps + 3 frames (down,
    // the moves, the settling move, up).
    const long steps = std::max(1L, std::lround(seconds / kFrameTime));
    touch(0, x1, y1);
    for (long i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // The last interpolated move, at t = 1, already reaches the destination.
        touch(1, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    touch(1, x2, y2);  // a second move at the destination, as a finger settles
    touch(2, x2, y2);
}

// Returns false only when the registry cannot build the scene, or the scene is not running after
// three tries with the window still open.
bool ScriptDriver::show(const std::string& sceneName) {
    cocos2d::Scene* scene = SceneRegistry::make(sceneName);
    if (!scene) return false;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // The script's scene wins: a switch the game asks for in the same frame (the loading screen
    // moving on to the menu) would otherwise replace it before it is ever shown.
    scene->retain();
    for (int attempt = 0; attempt < 3 && director->getRunningScene() != scene; ++attempt) {
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
        frames(1);
    }
    const bool shown = director->getRunningScene() == scene || windowClosed();
    scene->release();
    return shown;
}

// The seed comes from the first number and the event count from `integer`; each step is chosen
// from what buttons are shown at that moment. The loop stops early if the window closes.
ScriptDriver::Outcome ScriptDriver::monkey(const Script& script, const ScriptCommand& c) {
    Monkey monkey(static_cast<unsigned>(c.numbers[0]), SceneRegistry::names());
    long counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < c.integer && !windowClosed(); ++i) {
        const Monkey::Step s = monkey.next(Monkey::buttonsShown());
        // Tallies are indexed by the step kind's value and printed as taps, drags, waits and
        // screens.
        ++counts[static_cast<int>(s.kind)];
        switch (s.kind) {
        case Monkey::Step::Kind::Tap:
            touch(0, s.x1, s.y1);
            touch(2, s.x1, s.y1);
            break;
        case Monkey::Step::Kind::Drag:
            drag(s.x1, s.y1, s.x2, s.y2, s.seconds);
            break;
        case Monkey::Step::Kind::Wait:
            // A monkey wait becomes whole frames, rounded to the nearest.
            frames(std::lround(s.seconds / kFrameTime));
            break;
        case Monkey::Step::Kind::Goto:
            // A scene the monkey cannot show fails the command and ends the run.
            if (!show(s.scene)) return fail(script, c, "monkey: the scene " + s.scene + " could not be built or shown");
            break;
        }
    }
    std::fprintf(stderr, "%s: monkey: %d events: %ld taps, %ld drags, %ld waits, %ld screens\n",
                 script.where(c).c_str(), c.integer, counts[0], counts[1], counts[2], counts[3]);
    return Ok;
}

// Relative names resolve under the output directory; absolute ones are kept. Parent directories
// are created and an error doing so is ignored, leaving the write itself to fail and be reported.
std::string ScriptDriver::outputPath(const std::string& name) const {
    std::filesystem::path path(name);
    if (path.is_relative()) path = std::filesystem::path(_outputDir) / path;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

ScriptDriver::Outcome ScriptDriver::execute(const Script& script, const ScriptCommand& c) {
    const auto& n = c.numbers;
    switch (c.kind) {
    case Kind::Wait:
        // Seconds become frames rounded to the nearest, so a wait shorter than half a frame passes
        // no time.
        frames(std::lround(n[0] / kFrameTime));
        return Ok;
    case Kind::Tap:
        // A tap is a down and an up at the same point, one frame each.
        touch(0, n[0], n[1]);
        touch(2, n[0], n[1]);
        return Ok;
    case Kind::Down:
        touch(0, n[0], n[1]);
        return Ok;
    case Kind::Move:
        touch(1, n[0], n[1]);
        return Ok;
    case Kind::Up:
        touch(2, n[0], n[1]);
        return Ok;
    case Kind::Drag:
        drag(n[0], n[1], n[2], n[3], n[4]);
        return Ok;
    case Kind::TapNode: {
        // Only shown nodes can be tapped; when none has a centre, a second search that includes
        // hidden nodes decides which reason to give.
        cocos2d::Node* node = SceneInspector::findByTag(c.integer, true);
        float x = 0, y = 0;
        if (!SceneInspector::centreOf(node, &x, &y)) {
            const bool hidden = SceneInspector::findByTag(c.integer, false) != nullptr;
            return fail(script, c, "tapnode " + std::to_string(c.integer) + ": " +
                                       (hidden ? "the node with that tag is hidden" : "no node has that tag"));
        }
        touch(0, x, y);
        touch(2, x, y);
        return Ok;
    }
    case Kind::Goto:
        if (!show(c.name)) return fail(script, c, "goto " + c.name + ": the scene could not be built or shown");
        return Ok;
    case Kind::Monkey:
        return monkey(script, c);
    case Kind::Shot: {
        const std::string path = outputPath(c.name);
        if (!testing::saveScreenshot(path)) return fail(script, c, "shot: could not write " + path);
        return Ok;
    }
    case Kind::Dump: {
        const std::string json = SceneInspector::dumpJSON();
        // With no file name the JSON goes to stdout and is flushed at once.
        if (c.name.empty()) {
            std::fwrite(json.data(), 1, json.size(), stdout);
            std::fflush(stdout);
            return Ok;
        }
        const std::string path = outputPath(c.name);
        if (!writeFile(path, json))
            return fail(script, c, "dump: could not write " + path + " (" + std::strerror(errno) + ")");
        return Ok;
    }
    case Kind::ExpectScene: {
        const SceneInspector::SceneName seen = SceneInspector::runningScene();
        // The comparison is left to sceneMatches; the failure message describes the scene seen.
        if (SceneInspector::sceneMatches(seen, c.name)) return Ok;
        return fail(script, c, "expected scene " + c.name + ", saw " + SceneInspector::describe(seen));
    }
    case Kind::ExpectText:
    case Kind::ExpectNoText: {
        const std::vector<std::string> texts = SceneInspector::shownTexts();
        // The expected text must equal a shown text in full; a text that only contains it does not
        // match.
        const bool shown = std::find(texts.begin(), texts.end(), c.text) != texts.end();
        if (c.kind == Kind::ExpectText && !shown)
            return fail(script, c, "expected text \"" + c.text + "\" on screen, saw " + joined(texts));
        if (c.kind == Kind::ExpectNoText && shown)
            return fail(script, c, "expected no text \"" + c.text + "\" on screen, but it is shown");
        return Ok;
    }
    case Kind::ExpectNoOverlap: {
        // Anti-aliased edges and rounding: a sliver is no overlap.
        const float kTolerance = 2.0f;
        // An overlap is let pass when the command lists the pair as "A|B" in either order; the
        // first one not listed fails the command.
        for (const SceneInspector::Overlap& o : SceneInspector::overlappingLabels(kTolerance)) {
            const std::string pair = o.first + "|" + o.second;
            const std::string reversed = o.second + "|" + o.first;
            if (std::find(c.args.begin(), c.args.end(), pair) != c.args.end() ||
                std::find(c.args.begin(), c.args.end(), reversed) != c.args.end())
                continue;
            return fail(script, c, "labels \"" + o.first + "\" and \"" + o.second + "\" are drawn over each other (" +
                                       std::to_string(std::lround(o.width)) + " x " +
                                       std::to_string(std::lround(o.height)) + ")");
        }
        return Ok;
    }
    case Kind::ExpectNoBadBreaks: {
        // Only the first bad break is reported.
        const std::vector<SceneInspector::BadBreak> bad = SceneInspector::badLineBreaks();
        if (bad.empty()) return Ok;
        const SceneInspector::BadBreak& b = bad.front();
        return fail(script, c, "line " + std::to_string(b.line) + " of \"" + b.text +
                                   "\" starts with closing punctuation: \"" + b.lineText + "\"");
    }
    case Kind::ExpectOnScreen:
    case Kind::ExpectInside: {
        const bool screen = c.kind == Kind::ExpectOnScreen;
        // on-screen checks against 0..kScreenWidth by 0..kScreenHeight; inside checks against the
        // command's own box, given as X1 Y1 X2 Y2.
        const float minX = screen ? 0 : float(n[0]), minY = screen ? 0 : float(n[1]);
        const float maxX = screen ? kScreenWidth : float(n[2]), maxY = screen ? kScreenHeight : float(n[3]);
        for (const SceneInspector::Outside& o : SceneInspector::labelsOutside(minX, minY, maxX, maxY)) {
            // A label passes when either its own text or the whole text it belongs to is listed.
            if (std::find(c.args.begin(), c.args.end(), o.text) != c.args.end() ||
                std::find(c.args.begin(), c.args.end(), o.whole) != c.args.end())
                continue;
            auto box = [](float x1, float y1, float x2, float y2) {
                auto px = [](float v) { return std::to_string(std::lround(v)); };
                return "x " + px(x1) + ".." + px(x2) + ", y " + px(y1) + ".." + px(y2);
            };
            // When the label is only part of a longer text, the message also names the whole.
            const std::string of = o.whole == o.text ? "" : " of \"" + o.whole + "\"";
            return fail(script, c, "label \"" + o.text + "\"" + of + " is drawn at " +
                                       box(o.minX, o.minY, o.maxX, o.maxY) + ", outside " +
                                       (screen ? std::string("the screen") : box(minX, minY, maxX, maxY)));
        }
        return Ok;
    }
    case Kind::ExpectStore: {
        cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
        if (!store->hasKey(c.name.c_str()))
            return fail(script, c, "expected store " + c.name + " = \"" + c.text + "\", but the key is not there");
        // Values are compared as strings, whatever type was stored.
        const std::string value = store->getStringForKey(c.name.c_str());
        if (value != c.text)
            return fail(script, c, "expected store " + c.name + " = \"" + c.text + "\", saw \"" + value + "\"");
        return Ok;
    }
    case Kind::ExpectSaved: {
        // The file on disk, as the game would read it after a restart.
        const std::map<std::string, std::string> saved = cocos2d::UserDefault::readSaved();
        const auto it = saved.find(c.name);
        const std::string want = "expected saved " + c.name + " = \"" + c.text + "\"";
        if (it == saved.end()) return fail(script, c, want + ", but the file on disk does not hold the key");
        if (it->second != c.text) return fail(script, c, want + ", the file on disk holds \"" + it->second + "\"");
        return Ok;
    }
    case Kind::ExpectAudio:
    case Kind::ExpectNoAudio: {
        using Audio = CocosDenshion::SimpleAudioEngine;
        const std::vector<Audio::Request> log = Audio::getRequestLog();
        // The log is emptied on every audio check, pass or fail, so each audio or no-audio check
        // sees only the requests made since the previous one.
        Audio::clearRequestLog();
        std::vector<std::string> asked;
        for (const Audio::Request& r : log) {
            std::string seen = Audio::requestKindName(r.kind);
            if (!r.file.empty()) seen += " " + r.file;
            if (r.kind == Audio::RequestKind::PlayMusic || r.kind == Audio::RequestKind::PlayEffect)
                seen += r.loop ? " loop" : " once";
            asked.push_back(seen);
        }
        if (c.kind == Kind::ExpectNoAudio) {
            if (asked.empty()) return Ok;
            return fail(script, c, "expected no audio request, the game asked for " + joined(asked));
        }
        // Pausing, resuming and stopping concern the background music.
        Audio::RequestKind control = Audio::RequestKind::PlayMusic;
        const bool isControl = c.name == "pause" || c.name == "resume" || c.name == "stop";
        if (c.name == "pause") control = Audio::RequestKind::PauseMusic;
        if (c.name == "resume") control = Audio::RequestKind::ResumeMusic;
        if (c.name == "stop") control = Audio::RequestKind::StopMusic;
        for (const Audio::Request& r : log) {
            if (isControl) {
                if (r.kind == control) return Ok;
                continue;
            }
            if (r.kind != Audio::RequestKind::PlayMusic && r.kind != Audio::RequestKind::PlayEffect) continue;
            if (r.file != c.name) continue;
            // Without loop or once, either kind of play matches; "loop" needs a looping play and
            // "once" a non-looping one.
            if (c.text.empty() || (c.text == "loop") == r.loop) return Ok;
        }
        if (isControl) return fail(script, c, "expected the game to " + c.name + " the music, it asked for " + joined(asked));
        std::vector<std::string> played;
        for (const Audio::Request& r : log) {
            if (r.kind != Audio::RequestKind::PlayMusic && r.kind != Audio::RequestKind::PlayEffect) continue;
            played.push_back(c.text.empty() ? r.file : r.file + (r.loop ? " loop" : " once"));
        }
        return fail(script, c, "expected the game to play " + c.name + (c.text.empty() ? "" : " " + c.text) +
                                   ", it played " + joined(played));
    }
    case Kind::ExpectNoStore: {
        cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
        if (!store->hasKey(c.name.c_str())) return Ok;
        return fail(script, c, "expected no store key " + c.name + ", it holds \"" +
                                   store->getStringForKey(c.name.c_str()) + "\"");
    }
    case Kind::ExpectUrl: {
        const std::vector<std::string> opened = UrlOpener::openedUrls();
        // _urlsSeen counts the addresses already looked at by earlier checks, so only newer
        // openings can satisfy this one; a shorter list restarts the count at zero.
        if (_urlsSeen > opened.size()) _urlsSeen = 0;  // the list was cleared meanwhile
        const std::vector<std::string> fresh(opened.begin() + static_cast<long>(_urlsSeen), opened.end());
        _urlsSeen = opened.size();
        if (std::find(fresh.begin(), fresh.end(), c.name) != fresh.end()) return Ok;
        return fail(script, c, "expected the address " + c.name + " to be opened, since the last check the game opened " +
                                   joined(fresh));
    }
    case Kind::ExpectPicture: {
        cocos2d::Node* node = SceneInspector::findByTag(c.integer, false);
        const std::string tag = std::to_string(c.integer);
        if (!node) return fail(script, c, "expected node " + tag + " to show " + c.name + ", but no node has that tag");
        const std::string picture = SceneInspector::pictureOf(node);
        if (picture == c.name) return Ok;
        return fail(script, c, "expected node " + tag + " to show " + c.name + ", it shows " +
                                   (picture.empty() ? std::string("no picture") : picture));
    }
    case Kind::ExpectVisible:
    case Kind::ExpectHidden: {
        cocos2d::Node* node = SceneInspector::findByTag(c.integer, false);
        const std::string tag = std::to_string(c.integer);
        const char* want = c.kind == Kind::ExpectVisible ? "visible" : "hidden";
        if (!node) return fail(script, c, std::string("expected node ") + tag + " " + want + ", but no node has that tag");
        const bool shown = SceneInspector::isShown(node);
        if (shown == (c.kind == Kind::ExpectVisible)) return Ok;
        return fail(script, c, std::string("expected node ") + tag + " " + want + ", it is " +
                                   (shown ? "visible" : "hidden"));
    }
    case Kind::ExpectOverlay: {
        const std::vector<std::string> kinds = SceneInspector::overlayKinds();
        if (std::find(kinds.begin(), kinds.end(), c.name) != kinds.end()) return Ok;
        return fail(script, c, "expected overlay " + c.name + ", saw " + joined(kinds));
    }
    case Kind::ExpectNoOverlay: {
        const std::vector<std::string> kinds = SceneInspector::overlayKinds();
        if (kinds.empty()) return Ok;
        return fail(script, c, "expected no overlay, saw " + joined(kinds));
    }
    case Kind::SetStore: {
        cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
        const char* key = c.name.c_str();
        // The text picks the stored type: "42" or "042" store the integer 42, "true" or "false" a
        // bool, and anything else, such as "4.5", a string.
        if (isInteger(c.text)) store->setIntegerForKey(key, std::atoi(c.text.c_str()));
        else if (c.text == "true" || c.text == "false") store->setBoolForKey(key, c.text == "true");
        else store->setStringForKey(key, c.text);
        // Flushed at once, so a later `expect saved` sees the value.
        if (!store->flush()) return fail(script, c, "set store: the store could not be written");
        return Ok;
    }
    case Kind::Net:
        // 1 means up and 0 down.
        standin::setNetworkOverride(c.integer);
        return Ok;
    case Kind::AwaitHttp: {
        // HTTP runs in real time while headless game time races ahead: wait,
        // delivering responses in frames that take no game time, until no
        // request is left.
        auto* http = cocos2d::network::HttpClient::getInstance();
        // The time limit is in real seconds from the command's first number.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(n[0]);
        while (http->getPendingCount() > 0 && !windowClosed()) {
            if (std::chrono::steady_clock::now() > deadline)
                return fail(script, c, "await-http: " + std::to_string(http->getPendingCount()) +
                                           " request(s) still pending after the time limit");
            if (_clock == Clock::Real) {
                frames(1);  // in a window game time is real time
                continue;
            }
            // Headless, each pass sleeps 5 ms and then steps a frame of zero length, so replies
            // are delivered while game time stands still.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            cocos2d::Director::getInstance()->stepFrame(0);
        }
        return Ok;
    }
    case Kind::Disk:
        // 0 means no write error.
        testing::setWriteError(c.integer);
        return Ok;
    case Kind::HttpReplies:
        // Any nonzero value means game time waits for replies before each headless frame.
        _awaitResponses = c.integer != 0;
        return Ok;
    case Kind::ShareResult:
        standin::setShareResult(c.integer);
        return Ok;
    case Kind::Native: {
        // An unknown event name, or a refusal by its handler, is a script error (Bad), not a game
        // failure; the list of known names is cut off after 40.
        const std::vector<std::string> known = standin::nativeEventNames();
        if (std::find(known.begin(), known.end(), c.name) == known.end())
            return bad(script, c, "unknown native event \"" + c.name + "\" (known: " + joined(known, 40) + ")");
        std::string error;
        if (!standin::handleNativeEvent(c.name, c.args, &error))
            return bad(script, c, "native " + c.name + ": " + (error.empty() ? "refused" : error));
        return Ok;
    }
    }
    // Every kind in the enumeration returns inside the switch; this line is reached only by a
    // value outside it.
    return Ok;
}
