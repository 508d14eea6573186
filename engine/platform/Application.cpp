#include "platform/Application.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Director.h"
#include "base/ccLog.h"
#include "platform/GLView.h"
#include "platform/ProcessSignals.h"

namespace cocos2d {

Application* Application::s_instance = nullptr;

Application::Application()
{
    s_instance = this;
#ifdef M_MMAP_THRESHOLD
    // Pictures and text textures are large blocks that come and go with the
    // screens. A fixed threshold has the C library map each of them on its
    // own and hand it back when it is freed; left to raise the threshold by
    // itself, it soon carves them from the heap, whose freed gaps the
    // process keeps (+9 MB over a long session headless).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

Application::~Application()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance()
{
    return s_instance;
}

void Application::applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

void Application::setAnimationInterval(double seconds)
{
    Director::getInstance()->setAnimationInterval(seconds);
}

void Application::runFrames(GLView* view, double seconds)
{
    Director* director = Director::getInstance();
    using Clock = std::chrono::steady_clock;
    // The pace carries over from one call to the next (a script's steps).
    static Clock::time_point next = Clock::now();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::min(seconds, 1.0e7)));
    while (!view->windowShouldClose() && !director->isEnding()) {
        auto now = Clock::now();
        if (next < now) {
            // Running late: start pacing afresh instead of racing to catch up.
            next = now;
        }
        // Never more frames than the frame rate, whatever input arrives.
        std::this_thread::sleep_until(next);
        director->mainLoop();
        ProcessSignals::setFrameCounts(director->getTotalFrames(), director->getDrawnFrames());
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        now = Clock::now();
        if (next >= deadline) {
            break;
        }
        const double idle = director->getIdleTime();
        // A close seen by this frame ends the loop now, not after the sleep.
        if (idle > 0 && !view->windowShouldClose()) {
            // Nothing moves and nothing is due: sleep until input or the next
            // timer; the frame after it gets the real time that passed.
            const double untilNext = std::chrono::duration<double>(next - now).count();
            const double untilDeadline = std::chrono::duration<double>(deadline - now).count();
            view->waitEvents(std::min(std::max(idle, untilNext), untilDeadline));
        }
    }
}

bool Application::showMessage(const std::string& title, const std::string& text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        log("cannot show a message box: %s", SDL_GetError());
        return false;
    }
    return true;
}

int Application::run()
{
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("Application::run: no view to run in");
        return 1;
    }
    view->retain();
    runFrames(view);
    director->purgeDirector();
    view->release();
    return 0;
}

}  // namespace cocos2d
