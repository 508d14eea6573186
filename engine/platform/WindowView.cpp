#include "platform/WindowView.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventTouch.h"
#include "base/ccLog.h"
#include "platform/Application.h"
#include "platform/DisplayGuard.h"
#include "platform/ProcessSignals.h"
#include "platform/RendererChoice.h"
#include "platform/StateLock.h"
#include "platform/VideoStartWatch.h"
#include "renderer/RecordingRenderer.h"
#include "renderer/SDLRenderer.h"
#include "renderer/SoftwareCanvas.h"

namespace cocos2d {

struct WindowView::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SDLRenderer> renderer;
    // The frame as the scene draws it, while the loop holds the game's state;
    // played into the window's renderer once the loop has let go of it (a
    // renderer's every call may be a request to the display).
    RecordingRenderer recorded;
    // Software drawing: the frame at the design size, scaled into the window
    // in one pass when shown (null when the GPU scales every quad itself).
    SDL_Texture* frame = nullptr;
    // The letterbox bars need painting (a new, resized or uncovered window).
    bool paintBars = true;
    bool minimised = false;
    // Another program destroyed the window: nothing more is drawn into it.
    bool destroyedOutside = false;
    // The event that ended the last wait, handled first by the next poll.
    SDL_Event woke{};
    bool holdsWoke = false;
};

namespace {

bool s_videoStarted = false;
// Told when the window opens: a program that ends before (a data folder in
// use) says only why.
std::string s_videoDriver;
std::string s_videoSaid;

// How long a quit request may wait for the loop to carry it out before the
// quit watch does (the loop stuck in a display that stopped answering). A
// loop that runs ends within a frame.
constexpr double kQuitWithin = 2.0;

// The drivers SDL offers that draw where nobody sees it.
bool showsNoWindow(const char* driver)
{
    for (const char* offScreen : {"dummy", "offscreen", "evdev"}) {
        if (SDL_strcasecmp(driver, offScreen) == 0) {
            return true;
        }
    }
    return false;
}

// Whether SDL will try its X11 driver: by default, or when the player's
// choice in SDL_VIDEODRIVER (a comma-separated list) names it.
bool triesX11(const char* chosen)
{
    if (!chosen || !*chosen) {
        return true;
    }
    std::stringstream list(chosen);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (SDL_strcasecmp(name.c_str(), "x11") == 0) {
            return true;
        }
    }
    return false;
}

// How long a display whose server drops connections unanswered (a server
// resetting as its last client leaves, again and again on a busy machine) is
// tried again: within the time limit for its answer, leaving SDL's own
// start the rest.
double retryTime(double answerWithin)
{
    constexpr double kRetryFor = 2.5;
    return answerWithin > 0 ? std::min(kRetryFor, answerWithin / 2) : kRetryFor;
}

// Text from outside the program, line by line, for the log.
void logLines(const char* prefix, const std::string& text)
{
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            log("%s%s", prefix, escapeForLog(line).c_str());
        }
    }
}

}  // namespace

WindowView* WindowView::create(const std::string& viewName)
{
    auto* view = new (std::nothrow) WindowView();
    return autoreleaseIfInit(view, view && view->open(viewName));
}

WindowView::WindowView() : _impl(std::make_unique<Impl>()) {}

WindowView::~WindowView()
{
    // First the thread that pushes events: a push wakes the window through
    // the display, and a wake-up sent to a window already destroyed is an X
    // error. (The game's other threads, HTTP and the network probe, push no
    // events.)
    ProcessSignals::stopWaking();
    // Taking the window down talks to the display, which may have stopped
    // answering: the quit watch stays until the end, and the state is free
    // for it meanwhile.
    const StateLock::Released released;
    DisplayGuard::watch(nullptr);
    _canvas.reset();
    if (_impl->frame) {
        SDL_DestroyTexture(_impl->frame);
    }
    _impl->renderer.reset();
    if (_impl->window) {
        SDL_DestroyWindow(_impl->window);
    }
    if (s_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_videoStarted = false;
    }
    ProcessSignals::stopQuitWatch();
}

bool WindowView::startVideo(std::string* why, double answerWithin,
                            const std::function<void(const std::string&)>& noAnswer)
{
    if (s_videoStarted) {
        return true;
    }
    // Before SDL starts, which would otherwise install signal handlers of its own.
    ProcessSignals::install();
    // Before SDL's video too, which keeps the handlers it finds. A lost
    // display ends the program saved, with the status its save gives.
    DisplayGuard::install([] {
        const int status = Application::saveAtExit();
        Application::sayLastWords();
        return status;
    });
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool chose = chosen && *chosen;
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool wayland = waylandDisplay && *waylandDisplay;
    std::string kept;
    bool started = false;
    std::string error;
    std::string xWhy;
    {
        std::unique_ptr<VideoStartWatch> watch;
        if (noAnswer) {
            watch = std::make_unique<VideoStartWatch>(answerWithin, noAnswer);
        }
        const auto start = std::chrono::steady_clock::now();
        // The X server's first answer is what the time limit is for: SDL's
        // start after it takes many more round trips, each as slow as the
        // link to the display (a remote session), and is not limited. Without
        // an X display to ask, the limit covers SDL's whole start.
        DisplayGuard::XAnswer x = DisplayGuard::XAnswer::NoDisplay;
        if (triesX11(chosen)) {
            x = DisplayGuard::askXDisplay(retryTime(answerWithin), &xWhy);
            if (x == DisplayGuard::XAnswer::Answered && watch) {
                watch->answered();
            }
        }
        const bool xRuledOut = x == DisplayGuard::XAnswer::Refused || x == DisplayGuard::XAnswer::Absent;
        // Where no display answers, SDL would go on with its off-screen
        // driver: a game nobody sees, holding its data folder until someone
        // kills it. Only the drivers that show a window on a display named
        // in the environment (X11 only when its server may take the window),
        // unless the player chose one.
        std::string drivers;
        if (!chose) {
            if (!xRuledOut && (x != DisplayGuard::XAnswer::NoDisplay || !wayland)) {
                drivers = "x11";
            }
            if (wayland || (drivers.empty() && !xRuledOut)) {
                drivers += drivers.empty() ? "wayland" : ",wayland";
            }
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
        }
        if (chose || !drivers.empty()) {
            for (auto pause = std::chrono::milliseconds(10);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
                started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
                if (started) {
                    break;
                }
                error = SDL_GetError();
                // The server answered the connection still held, and drops
                // none of SDL's for a reset meanwhile: one it dropped all the
                // same (a busy server) is tried again within the same time.
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                if (x != DisplayGuard::XAnswer::Answered || spent.count() >= retryTime(answerWithin)) {
                    break;
                }
                log("SDL's video did not start on an X display that answered (%s); trying again", error.c_str());
                std::this_thread::sleep_for(pause);
            }
        }
        DisplayGuard::releaseXDisplay();
        if (watch) {
            kept = watch->finish();
        }
    }
    if (!started) {
        if (why) {
            // What the X connection met, then SDL's word for what it tried
            // besides; the libraries' text only from those that were tried.
            std::string said = kept.empty() ? "" : "; the display's library said: " + kept;
            if (xWhy.empty()) {
                *why = "SDL: " + error + said;
            } else if (error.empty()) {
                *why = xWhy + said;
            } else {
                *why = "X: " + xWhy + "; SDL: " + error + said;
            }
        }
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && showsNoWindow(driver)) {
        if (why) {
            *why = std::string("the driver \"") + driver + "\" draws off screen" +
                   (kept.empty() ? "" : "; the display's library said: " + kept);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s_videoStarted = true;
    s_videoDriver = driver ? driver : "?";
    s_videoSaid = kept;
    return true;
}

void WindowView::stopVideo()
{
    if (!s_videoStarted) {
        return;
    }
    const StateLock::Released released;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    // SDL closes its connections to the message bus but leaves the bus
    // library's own state to the program, which has no other use for it.
    if (void* bus = ::dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NOLOAD)) {
        using Shutdown = void (*)();
        if (auto shutdown = reinterpret_cast<Shutdown>(::dlsym(bus, "dbus_shutdown"))) {
            shutdown();
        }
        ::dlclose(bus);
    }
    s_videoStarted = false;
    s_videoDriver.clear();
    s_videoSaid.clear();
}

bool WindowView::open(const std::string& viewName)
{
    std::string why;
    if (!startVideo(&why)) {
        log("cannot open a window: %s", escapeForLog(why).c_str());
        return false;
    }
    if (!s_videoDriver.empty()) {
        log("window: video driver %s", s_videoDriver.c_str());
        logLines("window: ", s_videoSaid);
        s_videoDriver.clear();
        s_videoSaid.clear();
    }
    // A quit signal closes the window as its close button does, also while
    // the loop sleeps in waitEvents: SDL wakes a waiting thread for an event
    // pushed from another one.
    ProcessSignals::startWaking([] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    // A loop stuck in a display that stopped answering never sees that
    // event: the quit is then carried out without it, saved.
    ProcessSignals::startQuitWatch(kQuitWithin, [](double waited) {
        std::ostringstream why;
        why << "the game did not end within " << kQuitWithin << " s of the quit request (" << std::fixed
            << std::setprecision(2) << waited << " s have passed; the display does not answer?); saving and ending";
        Application::endSaved(why.str().c_str());
    });

    // Making the window and its renderer is the display's work, and a display
    // may stop answering in the middle of it: the state is free meanwhile, so
    // that a quit request is still carried out, saved.
    {
        const StateLock::Released released;
        if (!makeWindow(viewName)) {
            return false;
        }
    }
    _frameSize = _designSize;
    return true;
}

bool WindowView::makeWindow(const std::string& viewName)
{
    // Portrait, as tall as most of the screen allows.
    const float aspect = _designSize.width / _designSize.height;
    int height = 960;
    int width = int(std::lround(float(height) * aspect));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        height = int(float(usable.h) * 0.85f);
        width = int(std::lround(float(height) * aspect));
        if (width > usable.w) {
            width = int(float(usable.w) * 0.95f);
            height = int(std::lround(float(width) / aspect));
        }
    }
    // Decided before the window exists: it may ask what OpenGL draws with.
    RendererChoice choice;
    // Another program may destroy the window at any moment of its making.
    const DisplayGuard::MakingWindow making;
    // Hidden until its renderer is made: an OpenGL one makes the X window
    // anew, and only the window that is kept is shown, watched.
    _impl->window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, std::max(width, 64),
                                     std::max(height, 64), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!_impl->window) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = choice.create(_impl->window);
    if (!renderer) {
        log("cannot draw into the window: %s", escapeForLog(choice.whyNone()).c_str());
        return false;
    }
    const bool software = RendererChoice::isSoftware(renderer);
    log("window: renderer %s", escapeForLog(choice.describe(renderer)).c_str());
    // Only now: an OpenGL renderer makes the window's X window anew, and the
    // destruction of the first one is SDL's, not another program's.
    DisplayGuard::watch(_impl->window);
    // Letterboxed scaling of the design frame; SDL maps the mouse back.
    SDL_RenderSetLogicalSize(renderer, int(_designSize.width), int(_designSize.height));
    if (software) {
        // Quads are drawn one to one (plain blits, as in screenshots) and the
        // finished frame is smoothed into the window in a single pass: each
        // quad scaled on its own would be resampled, and blended through a
        // scratch copy, every frame.
        _impl->frame = SDL_CreateTexture(renderer, SDL_GetWindowPixelFormat(_impl->window),
                                         SDL_TEXTUREACCESS_TARGET, int(_designSize.width),
                                         int(_designSize.height));
        if (_impl->frame) {
            SDL_SetTextureScaleMode(_impl->frame, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(_impl->frame, SDL_BLENDMODE_NONE);
        }
    }
    _impl->renderer = std::make_unique<SDLRenderer>(renderer, _designSize, !_impl->frame);
    _impl->renderer->setDefersReleases(true);
    // Watched already: a destruction after the map comes as an event.
    DisplayGuard::showWindow(_impl->window);
    return true;
}

namespace {
bool uncoversFrame(Uint8 windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool WindowView::windowShouldClose() const
{
    return _shouldClose || ProcessSignals::quitRequested();
}

void WindowView::waitEvents(double seconds)
{
    if (_impl->holdsWoke) {
        return;
    }
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    const ProcessSignals::HeldBack heldBack;
    const StateLock::Released released;
    // Wakes at the first event, which is taken here and handled first by the
    // next pollEvents: left in SDL's queue, it reaches SDL_PollEvent only
    // after one more wait (seen with SDL 2.26), so the frame it woke would
    // see nothing of it.
    _impl->holdsWoke = SDL_WaitEventTimeout(&_impl->woke, int(std::min(ms, 3600000.0))) == 1;
}

void WindowView::pollEvents()
{
    if (_impl->holdsWoke) {
        _impl->holdsWoke = false;
        handleEvent(_impl->woke);
    }
    // Each event is handled as soon as it is taken: what SDL hands over with
    // a display's own event lasts only until its next look at the queue.
    for (;;) {
        SDL_Event event;
        bool taken;
        {
            const StateLock::Released released;
            taken = SDL_PollEvent(&event) == 1;
        }
        if (!taken) {
            break;
        }
        handleEvent(event);
    }
}

void WindowView::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        _shouldClose = true;
        break;
    case SDL_SYSWMEVENT: {
        bool destroyed;
        {
            // It may ask SDL which X window it draws into: a call on the window.
            const StateLock::Released released;
            destroyed = DisplayGuard::destroyedOutside(event, _impl->window);
        }
        if (destroyed && !_impl->destroyedOutside) {
            // Closed for the player as the close button would close it.
            log("the window was destroyed by another program; the game ends");
            _impl->destroyedOutside = true;
            _shouldClose = true;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (uncoversFrame(event.window.event)) {
            // What the window showed is gone or stretched: draw it again.
            Director::setNeedsRedraw();
            _impl->paintBars = true;
        }
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            _shouldClose = true;
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !_impl->minimised) {
            _impl->minimised = true;
            if (Application* app = Application::getInstance()) {
                app->applicationDidEnterBackground();
            }
            // Said once it is done: no frame runs from here until the window
            // comes back, which is what a watcher of the frame counts waits for.
            log("window: minimised; the game is in the background");
        } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                   _impl->minimised) {
            _impl->minimised = false;
            if (Application* app = Application::getInstance()) {
                app->applicationWillEnterForeground();
            }
            log("window: restored; the game is in the foreground");
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            handleMouse(int(EventTouch::EventCode::BEGAN), event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (_touching && (event.motion.state & SDL_BUTTON_LMASK)) {
            handleMouse(int(EventTouch::EventCode::MOVED), event.motion.x, event.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            handleMouse(int(EventTouch::EventCode::ENDED), event.button.x, event.button.y);
        }
        break;
    default:
        break;
    }
}

void WindowView::handleMouse(int code, int x, int y)
{
    // Event coordinates are already in the logical frame (y down).
    const Vec2 design(float(x), _designSize.height - float(y));
    const auto phase = static_cast<EventTouch::EventCode>(code);
    if (phase == EventTouch::EventCode::BEGAN) {
        // A press on the letterbox bars is not a touch of the game.
        if (design.x < 0 || design.y < 0 || design.x > _designSize.width ||
            design.y > _designSize.height) {
            return;
        }
        _touching = true;
    } else if (!_touching) {
        return;
    } else if (phase == EventTouch::EventCode::ENDED) {
        _touching = false;
    }
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(phase, design);
}

Renderer* WindowView::beginFrame()
{
    if (!_impl->renderer || _impl->destroyedOutside) {
        return nullptr;
    }
    // The director clears the frame before it draws the scene.
    _impl->recorded.reset();
    return &_impl->recorded;
}

void WindowView::endFrame()
{
    if (_impl->renderer && !_impl->destroyedOutside) {
        SDLRenderer* target = _impl->renderer.get();
        SDL_Renderer* renderer = target->getSDLRenderer();
        // Drawing and showing the frame is the display's work: the state is
        // free meanwhile.
        const StateLock::Released released;
        target->releaseDeferred();
        if (_impl->frame) {
            SDL_SetRenderTarget(renderer, _impl->frame);
        }
        _impl->recorded.replay(target);
        target->setClipRect(Rect::ZERO);
        if (_impl->frame) {
            SDL_SetRenderTarget(renderer, nullptr);
            // The window keeps its pixels between frames and the frame covers
            // all but the bars: they are painted only when they need it.
            if (_impl->paintBars) {
                _impl->paintBars = false;
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
            }
            SDL_RenderCopy(renderer, _impl->frame, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        ProcessSignals::setTextureCopies(unsigned(target->copyCount()), unsigned(target->waitingCount()),
                                         unsigned(target->freedCount()));
    }
    // The frame's textures are let go with the state held again: a texture
    // the scene no longer shows goes with its last hold.
    _impl->recorded.reset();
}

bool WindowView::renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene)
{
    if (!_canvas) {
        _canvas = std::make_unique<SoftwareCanvas>(int(_designSize.width), int(_designSize.height));
    }
    return _canvas->renderToPNG(path, drawScene);
}

void WindowView::end()
{
    _shouldClose = true;
    if (_impl->window) {
        const StateLock::Released released;
        SDL_HideWindow(_impl->window);
    }
}

}  // namespace cocos2d
