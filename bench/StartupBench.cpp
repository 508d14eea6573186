// Start-up of the whole program, headless: from exec to the end of its first
// frame, and a run through the loading screen to the main menu (with its peak
// resident memory and how much faster than real time the game runs).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(ZQ_BINARY_DIR) + "/zivara-quiz";

struct Run {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// One headless run of `script` on a fresh data folder, its output discarded.
Run runProgram(const std::string& script) {
    const fs::path dir = fs::temp_directory_path() / ("zq-startup-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string scriptPath = (dir / "script.txt").string();
    std::ofstream(scriptPath) << script;

    std::vector<std::string> args = {kProgram, "--headless", "--data-dir", (dir / "data").string(), "--script",
                                     scriptPath};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakKb = usage.ru_maxrss;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(dir);
    return run;
}

// An empty script: the program launches the game, runs its first frame and ends.
void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!fs::exists(kProgram)) {
        state.SkipWithError("zivara-quiz is not built");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        const Run run = runProgram("");
        if (run.status != 0) {
            state.SkipWithError("zivara-quiz failed");
            return;
        }
        peakKb = std::max(peakKb, run.peakKb);
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = peakKb / 1024.0;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->Iterations(1)
    ->ReportAggregatesOnly(true);

// The loading screen (decision at about 5 s, 2 s fade) to the main menu: 8 s of game time.
void BM_RunToMainMenu(benchmark::State& state) {
    if (!fs::exists(kProgram)) {
        state.SkipWithError("zivara-quiz is not built");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        const Run run = runProgram("wait 8\nexpect scene MenuScene\n");
        if (run.status != 0) {
            state.SkipWithError("zivara-quiz did not reach the main menu");
            return;
        }
        peakKb = std::max(peakKb, run.peakKb);
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = peakKb / 1024.0;
}
BENCHMARK(BM_RunToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1)
    ->ReportAggregatesOnly(true);

// A minute of game time on the loading screen and the main menu, less the
// program's own start and end: how much faster than real time the game runs.
void BM_GameTimeHeadless(benchmark::State& state) {
    if (!fs::exists(kProgram)) {
        state.SkipWithError("zivara-quiz is not built");
        return;
    }
    constexpr double kGameSeconds = 60.0;
    double gameWall = 0;
    for (auto _ : state) {
        const Run bare = runProgram("");
        const Run run = runProgram("wait 60\nexpect scene MenuScene\n");
        if (bare.status != 0 || run.status != 0) {
            state.SkipWithError("zivara-quiz did not reach the main menu");
            return;
        }
        const double seconds = std::max(1e-6, run.seconds - bare.seconds);
        gameWall += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["game_time_x_real"] = kGameSeconds * state.iterations() / gameWall;
}
BENCHMARK(BM_GameTimeHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1)
    ->ReportAggregatesOnly(true);

}  // namespace
