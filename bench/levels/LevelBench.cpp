// Frame cost of every question level, headless: the per-frame update
// (scheduler, actions, touch-free game logic, pool drain) and a software
// render of the scene at 640 x 1136; and the wall time of the whole-run
// scenario, from the start button to the win screen.
//
// Budgets: update at most 0.1 ms median per frame for every level; the whole
// run under 10 s of wall time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "levels/PlayOrder.h"
#include "renderer/FontResolver.h"
#include "renderer/SoftwareCanvas.h"
#include "testing/EngineTesting.h"

extern char** environ;

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const float kFrame = 1.0f / 60;
// A level is rebuilt after this many frames: long enough for its opening,
// short enough that no countdown or rising tile runs the integrity out.
const int kFramesPerLife = 300;

std::string g_dataDir;

// A fresh scene of the level, running, with full integrity and one frame behind it.
void startLevel(const PlayOrder::Entry& entry) {
    UserDefault::getInstance()->setIntegerForKey("hp", 5);
    Scene* scene = entry.createScene();
    Director* director = Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    cocos2d::testing::stepFrames(1, kFrame);
}

double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_LevelUpdate(benchmark::State& state, const PlayOrder::Entry* entry) {
    cocos2d::testing::resetEngine();
    startLevel(*entry);
    std::vector<double> frames;
    int age = 0;
    for (auto _ : state) {
        if (++age == kFramesPerLife) {
            startLevel(*entry);
            age = 0;
        }
        const auto start = Clock::now();
        cocos2d::testing::stepFrames(1, kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    // The mean carries the rare heavy frame (a label re-rendered, a hit
    // picture made); the median is the budget's measure.
    const double slowest = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["median_ms"] = median(frames) * 1e3;
    state.counters["max_ms"] = slowest * 1e3;
    cocos2d::testing::resetEngine();
}

void BM_LevelSoftwareRender(benchmark::State& state, const PlayOrder::Entry* entry) {
    cocos2d::testing::resetEngine();
    startLevel(*entry);
    // Half a second in: the opening actions have started.
    cocos2d::testing::stepFrames(30, kFrame);
    SoftwareCanvas canvas(640, 1136);
    Scene* scene = Director::getInstance()->getRunningScene();
    auto draw = [scene](Renderer* r) { scene->visit(r, DrawContext()); };
    canvas.render(draw);  // the first draw makes the text and texture copies
    for (auto _ : state) canvas.render(draw);
    cocos2d::testing::resetEngine();
}

// The whole-run scenario through the real program, on a fresh data folder.
void BM_WholeRun(benchmark::State& state) {
    const std::string program = std::string(ZQ_BINARY_DIR) + "/zivara-quiz";
    const std::string script = std::string(ZQ_SOURCE_DIR) + "/tests/scenarios/level-whole-run.txt";
    if (!fs::exists(program)) {
        state.SkipWithError("zivara-quiz is not built");
        return;
    }
    const fs::path data = fs::path(g_dataDir) / "whole-run";
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<std::string> args = {program, "--headless", "--data-dir", data.string(), "--script", script};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the whole-run scenario failed");
            return;
        }
    }
}

void setUpGame() {
    Director::getInstance()->setOpenGLView(GLView::createHeadless("level bench"));
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(ZQ_RESOURCE_DIR);
    FontResolver::getInstance()->loadAliases(std::string(ZQ_RESOURCE_DIR) + "/fonts.txt");

    char pattern[] = "/tmp/zq-level-bench-XXXXXX";
    if (mkdtemp(pattern)) g_dataDir = pattern;
    files->setWritablePath(g_dataDir);
    UserDefault::setFilePath(g_dataDir + "/UserDefault.xml");
    // Sound on, as a player has it: effects are asked for (headless, only recorded).
    UserDefault::getInstance()->setBoolForKey("sound", true);
}

}  // namespace

int main(int argc, char** argv) {
    setUpGame();
    for (const PlayOrder::Entry& entry : PlayOrder::entries()) {
        if (!entry.createScene) continue;
        benchmark::RegisterBenchmark((std::string("BM_LevelUpdate/") + entry.className).c_str(), BM_LevelUpdate,
                                     &entry)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_LevelSoftwareRender/") + entry.className).c_str(),
                                     BM_LevelSoftwareRender, &entry)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_WholeRun", BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Quiet exit: the engine's process-long objects are left to the OS.
    std::error_code ignored;
    fs::remove_all(g_dataDir, ignored);
    return 0;
}
