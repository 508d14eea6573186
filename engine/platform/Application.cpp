#include "platform/Application.h"

#include <malloc.h>

#include <chrono>
#include <thread>

#include "base/Director.h"
#include "base/ccLog.h"
#include "platform/GLView.h"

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
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!view->windowShouldClose() && !director->isEnding()) {
        director->mainLoop();
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        next += interval;
        auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            // Running late: start pacing afresh instead of racing to catch up.
            next = now;
        }
    }
    director->purgeDirector();
    view->release();
    return 0;
}

}  // namespace cocos2d
