#include "ShellApplication.h"

#include "AppController.h"
#include "OverlayHost.h"
#include "platform/StateLock.h"

namespace {
ShellApplication* s_application = nullptr;
}

bool ShellApplication::launch(const LaunchOptions* launchOptions)
{
    AppController* controller = AppController::shareInstance();
    controller->didFinishLaunchingWithOptions(launchOptions);
    // Created after the game's AppDelegate, so the window's events come here.
    if (!s_application) s_application = new ShellApplication();
    // The platform tells a freshly launched application that it is active.
    controller->applicationDidBecomeActive();
    return controller->engineStarted();
}

int ShellApplication::main(const LaunchOptions* launchOptions, const std::function<int()>& drive)
{
    // This thread owns what the game holds, from its launch to its end; the
    // window lets go of it only around calls into the display, so that a
    // quit the loop cannot carry out (a frozen display) is saved from another
    // thread without meeting the state half changed.
    const cocos2d::StateLock::Held state;
    if (!launch(launchOptions)) return 1;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    if (!view || view->isHeadless()) {
        cocos2d::log("ShellApplication: no window to run in");
        return 2;
    }
    view->retain();
    int status = 0;
    if (drive) {
        status = drive();
    } else {
        cocos2d::Application::runFrames(view);
    }
    // Saved before the teardown, which calls into the display: should that
    // no longer answer, a quit is carried out with what is saved here. The
    // save is the game's end (it tells the application it terminates).
    AppController::shareInstance()->applicationWillResignActive();
    cocos2d::Application::saveAtEndOfPlay();
    tearDown();
    view->release();
    return status;
}

void ShellApplication::terminate()
{
    AppController::shareInstance()->applicationWillResignActive();
    AppController::shareInstance()->applicationWillTerminate();
    tearDown();
}

void ShellApplication::tearDown()
{
    // The stand-ins' panels close with the window; their nodes go before the engine's scene.
    standin::OverlayHost::getInstance()->clear();
    cocos2d::Director::getInstance()->purgeDirector();
}

void ShellApplication::applicationDidEnterBackground()
{
    AppController::shareInstance()->applicationWillResignActive();
    AppController::shareInstance()->applicationDidEnterBackground();
}

void ShellApplication::applicationWillEnterForeground()
{
    AppController::shareInstance()->applicationWillEnterForeground();
    AppController::shareInstance()->applicationDidBecomeActive();
}
