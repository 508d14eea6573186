// zivara-quiz: the game in a portrait window with sound, or headless under a
// test script (see README, "Running headless").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "AppController.h"
#include "CommandLine.h"
#include "IpAndAreaTools.h"
#include "LaunchOptions.h"
#include "MainQueue.h"
#include "MobClickCpp.h"
#include "PlatformDefaults.h"
#include "Script.h"
#include "ScriptDriver.h"
#include "ShellApplication.h"
#include "SimpleAudioEngine.h"
#include "StandInControl.h"
#include "base/Director.h"
#include "base/ccLog.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/DirectoryLock.h"
#include "platform/DurableWrite.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/ProcessSignals.h"
#include "platform/RendererChoice.h"
#include "platform/UserDefault.h"
#include "platform/WindowView.h"
#include "renderer/FontResolver.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

namespace {

constexpr unsigned kHeadlessSeed = 20140701;  // the same draws in every scripted run
// How long a display may take to give its first answer: one round trip, even
// over a slow remote session.
constexpr double kDisplayAnswerSeconds = 5.0;
constexpr int kExitDataFolderInUse = 3;
constexpr int kExitUnsaved = 4;
constexpr const char* kLockFileName = "zivara-quiz.lock";

bool readScript(const std::string& path, std::string* text) {
    std::stringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    *text = buffer.str();
    return true;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool hasDisplay() {
    return environment("DISPLAY") || environment("WAYLAND_DISPLAY");
}

// Why no window opened, naming what was tried: the displays in the
// environment, or the video driver the player chose.
void explainNoWindow(const std::string& why) {
    const char* x = environment("DISPLAY");
    const char* wayland = environment("WAYLAND_DISPLAY");
    const char* chosen = environment("SDL_VIDEODRIVER");
    std::string tried;
    if (chosen) {
        tried = "the video driver \"" + cocos2d::escapeForLog(chosen) + "\" ($SDL_VIDEODRIVER) opens no window";
    } else if (x && wayland) {
        tried = "neither the X display \"" + cocos2d::escapeForLog(x) + "\" ($DISPLAY) nor the Wayland display \"" +
                cocos2d::escapeForLog(wayland) + "\" ($WAYLAND_DISPLAY) can be opened";
    } else if (x) {
        tried = "the X display \"" + cocos2d::escapeForLog(x) + "\" ($DISPLAY) cannot be opened";
    } else if (wayland) {
        tried = "the Wayland display \"" + cocos2d::escapeForLog(wayland) + "\" ($WAYLAND_DISPLAY) cannot be opened";
    } else {
        tried = "no display to open the window on ($DISPLAY and $WAYLAND_DISPLAY are unset)";
    }
    if (!why.empty()) tried += " (" + cocos2d::escapeForLog(why) + ")";
    std::fprintf(stderr,
                 "zivara-quiz: %s.\n"
                 "  Run it headless:      zivara-quiz --headless --script FILE   (or --script - to read standard input)\n"
                 "  or on a virtual one:  xvfb-run -s '-screen 0 1080x1920x24' zivara-quiz\n",
                 tried.c_str());
}

void setUpResources(const Options& options) {
    const std::string dir = options.resourcesDir.empty() ? std::string(ZQ_RESOURCE_DIR) : options.resourcesDir;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->isDirectoryExist(dir)) {
        std::fprintf(stderr, "zivara-quiz: resource folder %s is missing; pictures and sounds will be empty\n",
                     cocos2d::escapeForLog(dir).c_str());
    }
    files->addSearchPath(dir);
    const std::string fonts = dir + "/fonts.txt";
    if (files->isFileExist(fonts)) {
        cocos2d::FontResolver::getInstance()->loadAliases(fonts);
    } else {
        std::fprintf(stderr, "zivara-quiz: %s is missing; the game's font names fall back to any Chinese font\n",
                     cocos2d::escapeForLog(fonts).c_str());
    }
}

// Whether a file can be made in `dir`, tried for real with a name of its own:
// permissions say nothing to root, and folders such as those under /proc and
// /sys take no new file whatever their permissions say. The name is one of a
// save's temporary files, so that one a killed start left goes with them.
bool canCreateFilesIn(const std::string& dir) {
    std::string name = dir + "/.zivara-quiz-write-check.tmp.XXXXXX";
    const int fd = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

// A data folder given on the command line that cannot be used is an error:
// falling back to the default would write into the player's real save.
bool setUpDataDir(const Options& options) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // Only the folders below the home are the game's to make: a home that is
    // not there is a mistake of the environment, which making it (as root, a
    // whole tree from /) would hide.
    const std::string home = options.dataDir.empty() ? cocos2d::FileUtils::missingHomeFolder() : std::string();
    if (!home.empty()) {
        std::fprintf(stderr,
                     "zivara-quiz: the home folder \"%s\" does not exist; no data folder is made under it "
                     "(set HOME or XDG_DATA_HOME, or give one with --data-dir)\n",
                     cocos2d::escapeForLog(home).c_str());
        return false;
    }
    if (!options.dataDir.empty() &&
        (!files->setWritablePath(options.dataDir) || !canCreateFilesIn(options.dataDir))) {
        std::fprintf(stderr, "zivara-quiz: cannot use %s as the data folder (it must be a writable folder)\n",
                     cocos2d::escapeForLog(options.dataDir).c_str());
        return false;
    }
    // The folder's path is resolved once, here: a link given for it (or for a
    // folder above it) is followed now, and the folder it names is where the
    // state lives from then on, whatever becomes of the link.
    if (char* resolved = ::realpath(files->getWritablePath().c_str(), nullptr)) {
        files->setWritablePath(resolved);
        std::free(resolved);
    }
    cocos2d::UserDefault::setFilePath(files->getWritablePath() + "UserDefault.xml");
    return true;
}

// One game per data folder: two would each write their whole store over the
// other's, and one player's coins would vanish. The lock is held until the
// process ends (the kernel drops it then, however it ends), and the game
// saves only in the folder it locked, even when that is moved or removed
// while it runs. 0 when it is taken, else the exit status.
int lockDataDir(bool window) {
    std::string dir = cocos2d::FileUtils::getInstance()->getWritablePath();
    int error = 0;
    const cocos2d::DirectoryLock::Result result = cocos2d::DataFolder::hold(dir, kLockFileName, error);
    if (result == cocos2d::DirectoryLock::Result::Locked) {
        // Both stores are read now, while the folder is surely the game's, and
        // written whole wherever the folder is taken again at its path: the
        // game's store first, as at every save of an offer-wall credit.
        cocos2d::UserDefault::getInstance()->hasKey("");
        PlatformDefaults::getInstance()->hasKey("");
        cocos2d::DataFolder::addStateWriter([] { return cocos2d::UserDefault::getInstance()->saveWhole(); });
        cocos2d::DataFolder::addStateWriter([] { return PlatformDefaults::getInstance()->saveWhole(); });
        return 0;
    }
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (result == cocos2d::DirectoryLock::Result::InUse) {
        std::fprintf(stderr, "zivara-quiz: the data folder \"%s\" is in use by another instance of the game\n",
                     cocos2d::escapeForLog(dir).c_str());
        // Started from a desktop, the player sees no standard error.
        if (window && hasDisplay()) {
            // The box does not wrap its lines.
            cocos2d::Application::showMessage("ZivaraQuiz 已在运行",
                                              "游戏已经在运行，不能再打开一个。\n\n"
                                              "数据文件夹正被另一个游戏使用：\n" +
                                                  cocos2d::escapeForLog(dir) +
                                                  "\n\n请切换到已打开的游戏窗口，或先关闭它再打开。");
        }
        return kExitDataFolderInUse;
    }
    std::fprintf(stderr, "zivara-quiz: cannot lock the data folder \"%s\" (%s: %s)\n",
                 cocos2d::escapeForLog(dir).c_str(),
                 cocos2d::escapeForLog(cocos2d::DataFolder::failedPath()).c_str(),
                 cocos2d::DurableWrite::describeReadError(error).c_str());
    return 2;
}

void setUpServices(const Options& options) {
    umeng::MobClickCpp::setOnlineConfigSource(options.onlineConfig);
    if (options.launchNotificationCoins) {
        LaunchOptions& launch = LaunchOptions::current();
        launch.fromLocalNotification = true;
        launch.notificationUserInfo["addCoins"] = std::to_string(*options.launchNotificationCoins);
    }
    for (const auto& entry : options.launchNotificationInfo) {
        LaunchOptions& launch = LaunchOptions::current();
        launch.fromLocalNotification = true;
        launch.notificationUserInfo[entry.first] = entry.second;
    }
    if (!options.regionIpUrl.empty()) IpAndAreaTools::setEndpoints(options.regionIpUrl, options.regionAreaUrl);
    standin::setNetworkOverride(options.net);
    standin::setWindowed(!options.headless);
    // Platform callbacks keep their own clock, also while the director is
    // paused (an open web page) or its animation stopped (an interstitial).
    cocos2d::Director::getInstance()->setFrameCallback([](float dt) { standin::frameTick(dt); });
    cocos2d::Director::getInstance()->setFrameCallbackTimeout([] { return standin::timeToNextDue(); });
}

// The end of the game: everything it holds is saved (in the data folder at
// its path, taken again if it left it). 0, or kExitUnsaved with the game's
// last line (said when it ends) naming each file that could not be written
// and why.
int saveAtEnd() {
    AppController::shareInstance()->applicationWillTerminate();
    // A path that cannot hold the state now holds none of it, whatever was
    // written before into the folder that left it: every store counts as
    // unsaved, changed or not.
    cocos2d::DataFolder::checkPath();
    const std::string folderWhy = cocos2d::DataFolder::unavailableReason();
    const int writeError = cocos2d::DataFolder::lastWriteError();
    std::string lost;
    auto count = [&](const std::string& path, bool unsaved, const std::string& refused) {
        if (folderWhy.empty() && !unsaved) return;
        std::string why = folderWhy;
        if (why.empty()) why = refused;
        if (why.empty()) {
            why = writeError != 0 ? "the last write failed: " + std::string(std::strerror(writeError))
                                  : "it was never written";
        }
        lost += (lost.empty() ? "\"" : ", \"") + cocos2d::escapeForLog(path) + "\" (" + why + ")";
    };
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    count(cocos2d::UserDefault::getFilePath(), store->hasUnsavedChanges(), store->whyRefused());
    PlatformDefaults* settings = PlatformDefaults::getInstance();
    count(settings->filePath(), settings->hasUnsavedChanges(), settings->whyRefused());
    if (lost.empty()) return 0;
    // Said last, whatever ends the game: see Application::sayLastWords.
    cocos2d::Application::setLastWords("zivara-quiz: ending with changes that could not be saved, lost: " + lost);
    return kExitUnsaved;
}

int runHeadless(const Script& script) {
    int status = 0;
    {
        // The shell launches the game as the phone's platform would.
        if (!ShellApplication::launch(&LaunchOptions::current())) {
            std::fprintf(stderr, "zivara-quiz: the game did not start\n");
            status = 2;
        } else {
            // ZQ_REDRAW_CHECK=1: every frame not drawn must show what the last drawn one did.
            const char* check = std::getenv("ZQ_REDRAW_CHECK");
            const bool checkRedraw = check && *check && std::string(check) != "0";
            if (checkRedraw) cocos2d::testing::startRedrawCheck();
            ScriptDriver driver(ZQ_SHOTS_DIR);
            status = driver.run(script);
            if (checkRedraw && status == 0 && !cocos2d::testing::redrawCheckFailure().empty()) {
                std::fprintf(stderr, "zivara-quiz: redraw on change: %s\n",
                             cocos2d::testing::redrawCheckFailure().c_str());
                status = 1;
            }
        }
        // The scene and the objects the game keeps for the whole process stay
        // reachable from the director until exit, as they would on the phone.
        cocos2d::network::HttpClient::destroyInstance();
        const int saved = saveAtEnd();
        cocos2d::Application::sayLastWords();
        if (status == 0) status = saved;
    }
    return status;
}

// A program that ends before its game starts lets go of the display it opened.
int endBeforePlay(int status, const Options& options) {
    if (!options.headless) cocos2d::WindowView::stopVideo();
    return status;
}

// Opens the display the window will show on, before the data folder is made
// or locked: a start that cannot show a window writes nothing and holds no
// folder. A display that takes the connection and never answers, or a quit
// request while it is asked, ends the program from another thread with status
// 2 (nothing of the player's exists yet). 0 when it opened, else the status.
int startDisplay() {
    if (!hasDisplay() && !environment("SDL_VIDEODRIVER")) {
        explainNoWindow("");
        return 2;
    }
    // SIGTERM, SIGINT and SIGHUP close the window, from before SDL starts (with the sound device).
    cocos2d::ProcessSignals::install();
    std::string why;
    if (!cocos2d::WindowView::startVideo(&why, kDisplayAnswerSeconds, explainNoWindow)) {
        explainNoWindow(why);
        return 2;
    }
    return 0;
}

int runWindow(const Script* script) {
    // What ends the game outside its loop (its display lost, a quit the loop
    // stuck in a frozen display cannot carry out) saves through this.
    cocos2d::Application::setSaveAtExit([] { return saveAtEnd(); });
    CocosDenshion::SimpleAudioEngine::enableDevice();  // without a device: one log line, then silence
    // With a script, the window plays it in real time and closes at its end.
    std::function<int()> replay;
    if (script) {
        replay = [script] {
            ScriptDriver driver(ZQ_SHOTS_DIR, ScriptDriver::Clock::Real);
            return driver.run(*script);
        };
    }
    int status = ShellApplication::main(&LaunchOptions::current(), replay);
    if (status == 2) std::fprintf(stderr, "zivara-quiz: the window could not be opened (the log above says why)\n");
    cocos2d::network::HttpClient::destroyInstance();
    // Saved at the end of play already (then only its status), or now.
    const int saved = cocos2d::Application::saveAtExit();
    cocos2d::Application::sayLastWords();
    if (status == 0) status = saved;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Started by the window only to say what OpenGL draws with: that, and nothing of the game.
    cocos2d::RendererChoice::answerProbe(argc, argv);
    // A closed output (a log reader that quit) must not end the game before it saves.
    cocos2d::ProcessSignals::ignoreClosedPipes();
    Options options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "zivara-quiz: %s\n%s", cocos2d::escapeForLog(error).c_str(),
                     CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    // A test's switch left in a player's environment makes the game kill
    // itself or fail its saves with no other word: said here, first.
    for (const std::string& line : cocos2d::testing::switchesSet())
        std::fprintf(stderr, "zivara-quiz: %s\n", line.c_str());

    // A script that cannot run should fail before the game starts.
    Script script;
    if (!options.script.empty()) {
        std::string text;
        if (!readScript(options.script, &text)) {
            std::fprintf(stderr, "zivara-quiz: cannot read the script %s\n",
                         cocos2d::escapeForLog(options.script).c_str());
            return 2;
        }
        const std::string name = options.script == "-" ? "<stdin>" : options.script;
        if (!script.parse(text, name, &error) || !ScriptDriver::check(script, &error)) {
            std::fprintf(stderr, "%s\n", cocos2d::escapeForLog(error, std::string::npos).c_str());
            return 2;
        }
    }

    // ZQ_REDRAW=always draws every frame, changed or not (comparisons, benchmarks).
    if (const char* redraw = std::getenv("ZQ_REDRAW")) {
        cocos2d::Director::getInstance()->setRedrawEveryFrame(std::string(redraw) == "always");
    }

    std::srand(options.seed ? *options.seed
                            : options.headless ? kHeadlessSeed : static_cast<unsigned>(std::time(nullptr)));
    // In a window, the display first: a start without one leaves no folder behind.
    if (!options.headless) {
        if (const int status = startDisplay()) return status;
    }
    if (!setUpDataDir(options)) return endBeforePlay(2, options);
    if (const int status = lockDataDir(!options.headless)) return endBeforePlay(status, options);
    setUpResources(options);
    setUpServices(options);

    if (options.headless) return runHeadless(script);
    return runWindow(options.script.empty() ? nullptr : &script);
}
