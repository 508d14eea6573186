#include "platform/RendererChoice.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/ccLog.h"

extern char** environ;

namespace cocos2d {

namespace {

bool s_answersProbe = false;

// Long enough for a GL driver to load on a loaded machine; a display that
// stopped answering keeps the child no longer than this.
constexpr double kProbeWithin = 15.0;
constexpr const char* kAnswerPrefix = "GL_RENDERER ";
constexpr size_t kSaidAtMost = 4096;

// Whether this machine has a graphics device a GL driver could use: without
// one, OpenGL means Mesa rasterising in software.
bool hasGraphicsDevice()
{
    if (::access("/dev/nvidiactl", R_OK | W_OK) == 0) {
        return true;
    }
    DIR* dri = ::opendir("/dev/dri");
    if (!dri) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(dri)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0 &&
            ::access((std::string("/dev/dri/") + entry->d_name).c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dri);
    return found;
}

// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast), as under
// Xvfb or a remote display.
bool rasterisesInSoftware(const std::string& glRenderer)
{
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (glRenderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What the current GL context says draws ("" without one).
std::string currentGLRenderer()
{
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGLRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGLRenderer)) : nullptr;
    return name ? name : "";
}

// What OpenGL says draws for the renderer ("" when it is no OpenGL one).
std::string glRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return "";
    }
    return currentGLRenderer();
}

int driverIndex(const std::string& name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, name.c_str()) == 0) {
            return i;
        }
    }
    return -1;
}

std::string firstAccelerated()
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) {
            return info.name;
        }
    }
    return "";
}

// The child's lines, one string each, for the log.
std::string oneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        line += c == '\n' ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

}  // namespace

// Measured under Xvfb (490 x 870 window, Mesa's llvmpipe; share of one core
// while a choice level's hint pulses, resident memory):
//   OpenGL on llvmpipe: 51 %, 138 MB (the GL drivers alone are ~75 MB);
//   SDL's software renderer into the X11 window framebuffer, each quad
//     scaled to the window: 34 %, 50 MB;
//   the same, the frame drawn at the design size and scaled once: 24 %, 52 MB.
// A GL that rasterises in software costs more than SDL's own blitter, so the
// GPU is used only when there is one; SDL_RENDER_DRIVER still chooses when set.
// On the menu with a graphics device whose GL draws in software, going back to
// SDL's renderer after trying OpenGL in the game left 121 MB resident; asked
// in a child process (about 0.15 s), 51 MB, as on the plain software path.
RendererChoice::RendererChoice()
{
    // The software renderer shows its frame through the X11 framebuffer, not
    // through a GL texture (SDL's default, which would load the GL drivers).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) {
        _preferred = chosen;
        if (driverIndex(_preferred) < 0) {
            _failures.emplace_back(_preferred, "SDL has no renderer of that name");
        }
        return;
    }
    _preferred = "software";
    if (!hasGraphicsDevice()) {
        return;
    }
    std::string glRenderer;
    std::string why;
    if (!askGLRenderer(&glRenderer, &why)) {
        log("no accelerated renderer (%s); drawing in software", escapeForLog(why).c_str());
    } else if (rasterisesInSoftware(glRenderer)) {
        log("OpenGL draws in software here; drawing with SDL's software renderer");
    } else {
        _preferred = firstAccelerated();
    }
}

SDL_Renderer* RendererChoice::create(SDL_Window* window)
{
    std::vector<int> order;
    const int preferred = driverIndex(_preferred);
    if (preferred >= 0) {
        order.push_back(preferred);
    }
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        if (i != preferred) {
            order.push_back(i);
        }
    }
    for (int index : order) {
        SDL_RendererInfo info;
        const std::string name = SDL_GetRenderDriverInfo(index, &info) == 0 ? info.name : "?";
        SDL_ClearError();
        // By index: SDL's own choice would fall back silently to another one.
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, index, 0)) {
            return renderer;
        }
        const char* error = SDL_GetError();
        _failures.emplace_back(name, *error ? error : "SDL said nothing");
    }
    return nullptr;
}

std::string RendererChoice::describe(SDL_Renderer* renderer) const
{
    SDL_RendererInfo info;
    std::string said;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        said = std::string("? (") + SDL_GetError() + ")";
    } else {
        const std::string gl = glRendererName(renderer);
        said = std::string(info.name) + (gl.empty() ? "" : " (" + gl + ")");
    }
    for (const auto& failure : _failures) {
        said += "; " + failure.first + " could not be made: " + failure.second;
    }
    return said;
}

std::string RendererChoice::whyNone() const
{
    std::string said = "no renderer could be made";
    const char* separator = ": ";
    for (const auto& failure : _failures) {
        said += separator + failure.first + ": " + failure.second;
        separator = "; ";
    }
    return said;
}

bool RendererChoice::isSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

const char* RendererChoice::probeArgument()
{
    return "--answer-gl-renderer-probe";
}

void RendererChoice::answerProbe(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], probeArgument()) != 0) {
        s_answersProbe = true;
        return;
    }
    // Nothing outlives the game that asked: its end ends the probe.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string answer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        answer = std::string("video: ") + SDL_GetError();
    } else if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GL_CreateContext(window)) {
            answer = kAnswerPrefix + currentGLRenderer();
        } else {
            answer = std::string("context: ") + SDL_GetError();
        }
    } else {
        answer = std::string("window: ") + SDL_GetError();
    }
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
    // At once: no teardown in a driver we only asked a question of (and no
    // leak check of what it keeps).
    ::_exit(0);
}

bool RendererChoice::askGLRenderer(std::string* renderer, std::string* why)
{
    if (!s_answersProbe) {
        *why = "this program cannot be asked what OpenGL draws with";
        return false;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *why = std::string("no pipe for asking OpenGL: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // None of the game's files (its data folder's lock above all) in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t usual;
    sigemptyset(&usual);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&usual, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The child draws on the display the game's video started on.
    std::vector<std::string> envStrings;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0) {
            envStrings.push_back(*entry);
        }
    }
    if (const char* driver = SDL_GetCurrentVideoDriver()) {
        envStrings.push_back(std::string("SDL_VIDEODRIVER=") + driver);
    }
    std::vector<char*> envp;
    for (std::string& entry : envStrings) {
        envp.push_back(&entry[0]);
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string argument = probeArgument();
    char* argv[] = {&program[0], &argument[0], nullptr};

    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        *why = std::string("cannot start a process to ask OpenGL: ") + std::strerror(spawned);
        return false;
    }

    std::string said;
    bool answered = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kProbeWithin);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            answered = false;
            break;
        }
        pollfd ready{pipeFds[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            answered = false;
            break;
        }
        if (polled < 0) {
            break;
        }
        char buffer[512];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        // Its answer is one short line; what a driver prints besides is
        // kept only as far as a log line needs it.
        said.append(buffer, std::min(size_t(got), kSaidAtMost - std::min(kSaidAtMost, said.size())));
    }
    ::close(pipeFds[0]);
    if (!answered) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered) {
        *why = "OpenGL gave no answer within " + std::to_string(int(kProbeWithin)) + " s";
        return false;
    }
    const size_t at = said.find(kAnswerPrefix);
    if (at != std::string::npos) {
        const size_t start = at + std::strlen(kAnswerPrefix);
        *renderer = said.substr(start, said.find('\n', start) - start);
        return true;
    }
    *why = "OpenGL could not be asked: " + (said.empty() ? std::string("the process said nothing") : oneLine(said));
    return false;
}

}  // namespace cocos2d
