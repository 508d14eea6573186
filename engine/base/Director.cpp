/*
 * Drives the engine one frame at a time: mainLoop measures the wall-clock step, stepFrame takes a
 * given one, and frame polls input, runs the frame callback, advances the scheduler and HTTP
 * responses, swaps in a queued scene, draws only when a redraw was asked for, and drains the
 * autorelease pool. replaceScene only queues a scene; setNextScene swaps it at a fixed point in
 * the frame, handling transitions that enter and leave. getIdleTime tells the host loop how long
 * it may sleep before a frame is needed.
 */
#include "base/Director.h"

#include <algorithm>

#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "2d/TransitionScene.h"
#include "base/AutoreleasePool.h"
#include "base/EventDispatcher.h"
#include "base/Scheduler.h"
#include "base/ccLog.h"
#include "network/HttpClient.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {
// Window and visible sizes are always this fixed design size, whatever the view.
const Size kDesignSize(640, 1136);
}

// Starts true so the first frame is always drawn.
bool Director::s_needsRedraw = true;

Director* Director::getInstance()
{
    // Built on first use and never destroyed: nodes that outlive main (a
    // static application object) still reach the scheduler at exit.
    static Director* director = [] {
        Director* d = new Director();
        d->init();
        return d;
    }();
    return director;
}

Director::Director() = default;

Director::~Director()
{
    CC_SAFE_RELEASE(_glview);
    CC_SAFE_RELEASE(_eventDispatcher);
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_scheduler);
}

void Director::init()
{
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    // The action manager is ticked by the scheduler, so actions advance inside _scheduler->update.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    _eventDispatcher = new EventDispatcher();
    // Seeded here so the first mainLoop step measures from startup.
    _lastUpdate = std::chrono::steady_clock::now();
}

void Director::resetForTesting()
{
    Director* d = getInstance();
    // Ending the scene first lets its exit and cleanup run while the scheduler and dispatcher are
    // still intact.
    d->endRunningScene();
    d->setNotificationNode(nullptr);
    d->_frameCallback = nullptr;
    d->_frameCallbackTimeout = nullptr;
    d->_frameDrawnObserver = nullptr;
    d->_redrawEveryFrame = false;
    d->_drawnFrames = 0;
    s_needsRedraw = true;
    d->_scheduler->unscheduleAll();
    d->_scheduler->setTimeScale(1.0f);
    d->_actionManager->removeAllActions();
    d->_eventDispatcher->removeAllEventListeners();
    d->_eventDispatcher->resetTouchState();
    d->_eventDispatcher->setEnabled(true);
    d->_paused = false;
    d->_invalid = false;
    d->_nextDeltaTimeZero = true;
    d->_purgeRequested = false;
    d->_deltaTime = 0;
    d->_animationInterval = 1.0 / 60;
    // Whatever the test made and dropped goes now, so leaks show up per test.
    AutoreleasePool::getInstance()->clear();
}

void Director::setOpenGLView(GLView* view)
{
    if (view == _glview) {
        return;
    }
    CC_SAFE_RETAIN(view);
    CC_SAFE_RELEASE(_glview);
    _glview = view;
}

void Director::setAnimationInterval(double seconds)
{
    // Zero and negative values are ignored.
    if (seconds > 0) {
        _animationInterval = seconds;
    }
}

Size Director::getWinSize() const
{
    return kDesignSize;
}

Size Director::getVisibleSize() const
{
    return kDesignSize;
}

Vec2 Director::getVisibleOrigin() const
{
    return Vec2::ZERO;
}

void Director::runWithScene(Scene* scene)
{
    if (_runningScene || _nextScene) {
        log("runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("replaceScene: no scene given");
        return;
    }
    // Repeating the queued request keeps its single reference.
    if (scene == _nextScene) {
        return;
    }
    scene->retain();
    // Only the last request of a frame counts; earlier ones are dropped.
    CC_SAFE_RELEASE(_nextScene);
    _nextScene = scene;
}

bool Director::isInTransition() const
{
    return dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
}

void Director::setNextScene()
{
    setNeedsRedraw();
    Scene* next = _nextScene;
    _nextScene = nullptr;
    Scene* old = _runningScene;
    _runningScene = nullptr;

    // The request's extra reference is dropped; the running scene keeps its own.
    if (next == old) {
        // Asked for the scene that already runs: nothing changes.
        _runningScene = old;
        next->release();
        return;
    }

    if (auto* oldTransition = dynamic_cast<TransitionScene*>(old)) {
        // A transition leaves the stage: its old scene has gone (or goes
        // now); its new scene is already running and is what remains.
        Scene* inner = oldTransition->detachInScene();
        // After detachInScene the transition holds no scenes, so its onExit stops nothing else.
        oldTransition->onExit();
        oldTransition->cleanup();
        oldTransition->release();
        // If another scene was queued instead, the in-scene exits below like any old scene,
        // releasing the transition's reference.
        old = inner;
        // This is the path of a finishing transition queuing its own in-scene: that scene already
        // runs, so it skips onEnter and only gets onEnterTransitionDidFinish.
        if (inner && inner == next) {
            inner->release();  // the transition's reference; the request's remains
            _runningScene = inner;
            _eventDispatcher->setEnabled(true);
            inner->onEnterTransitionDidFinish();
            return;
        }
    }

    if (auto* newTransition = dynamic_cast<TransitionScene*>(next)) {
        // The old scene keeps running inside the transition until it ends.
        newTransition->setOutScene(old);
        // setOutScene retained it, so the transition now holds the only reference.
        CC_SAFE_RELEASE(old);
        _runningScene = newTransition;
        // Touches stay off until a plain scene runs.
        _eventDispatcher->setEnabled(false);
        newTransition->onEnter();
        return;
    }

    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    _runningScene = next;
    _eventDispatcher->setEnabled(true);
    next->onEnter();
    // Skips the callback if onEnter changed the running scene or left it not running.
    if (_runningScene == next && next->isRunning()) {
        next->onEnterTransitionDidFinish();
    }
}

void Director::endRunningScene()
{
    // A queued scene is dropped without entering.
    CC_SAFE_RELEASE_NULL(_nextScene);
    Scene* scene = _runningScene;
    _runningScene = nullptr;
    if (scene) {
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    _eventDispatcher->setEnabled(true);
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    if (_paused) {
        _paused = false;
        // The first frame after a pause advances by 0, not by the time spent paused.
        _nextDeltaTimeZero = true;
    }
}

void Director::stopAnimation()
{
    _invalid = true;
}

void Director::startAnimation()
{
    if (_invalid) {
        _invalid = false;
        _nextDeltaTimeZero = true;
        // Whatever drew over the stopped frame meanwhile is gone now.
        setNeedsRedraw();
    }
}

void Director::mainLoop()
{
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - _lastUpdate).count();
    _lastUpdate = now;
    frame(std::max(0.0f, dt));
}

void Director::stepFrame(float dt)
{
    frame(std::max(0.0f, dt));
}

void Director::frame(float dt)
{
    if (_glview) {
        _glview->pollEvents();
    }
    // The frame callback still runs while stopped, before the early return.
    if (_frameCallback) {
        _frameCallback(dt);
    }
    if (_invalid) {
        return;
    }
    if (_nextDeltaTimeZero) {
        dt = 0;
        _nextDeltaTimeZero = false;
    }
    _deltaTime = dt;

    // Paused: timers and HTTP wait, but scene swaps and drawing still happen.
    if (!_paused) {
        _scheduler->update(dt);
        network::HttpClient::getInstance()->dispatchResponses();
    }
    // After update, so a scene queued by a timer this frame is swapped and drawn in the same
    // frame.
    if (_nextScene) {
        setNextScene();
    }
    drawFrameIfChanged();
    ++_totalFrames;
    // Drained last, so objects made this frame survive until after drawing.
    AutoreleasePool::getInstance()->clear();
}

bool Director::drawFrameIfChanged()
{
    // The last drawn frame stays on screen until something it shows changes.
    const bool draw = s_needsRedraw || _redrawEveryFrame;
    if (draw) {
        s_needsRedraw = false;
        ++_drawnFrames;
        if (_glview) {
            // A null renderer skips drawing, but the frame still counts as drawn.
            if (Renderer* renderer = _glview->beginFrame()) {
                drawScene(renderer);
                _glview->endFrame();
            }
        }
    }
    if (_frameDrawnObserver) {
        _frameDrawnObserver(draw);
    }
    return draw;
}

double Director::getIdleTime() const
{
    double idle = kIdleForever;
    // A negative due time from the callback means no deadline.
    if (_frameCallbackTimeout) {
        const double due = _frameCallbackTimeout();
        if (due >= 0) {
            idle = std::min(idle, due);
        }
    }
    if (_invalid) {
        // Stopped: only the frame callback runs.
        return idle;
    }
    // 0 asks the host to run the next frame at once.
    if (s_needsRedraw || _redrawEveryFrame || _nextScene || _nextDeltaTimeZero) {
        return 0;
    }
    if (_paused) {
        return idle;
    }
    if (_actionManager->hasRunningActions() || network::HttpClient::getInstance()->getPendingCount() > 0) {
        return 0;
    }
    // Otherwise the sooner of the callback deadline and the next scheduled run, never negative.
    // Example: callback 0.5, scheduler 0.2 gives 0.2.
    return std::max(0.0, std::min(idle, _scheduler->getTimeToNextRun(_actionManager)));
}

void Director::drawScene(Renderer* renderer)
{
    if (!renderer) {
        return;
    }
    renderer->clear(Color4B(0, 0, 0, 255));
    if (_runningScene) {
        _runningScene->visit(renderer, DrawContext());
    }
    // Visited after the scene, so it is drawn on top.
    if (_notificationNode) {
        _notificationNode->visit(renderer, DrawContext());
    }
}

void Director::setNotificationNode(Node* node)
{
    if (node == _notificationNode) {
        return;
    }
    // The old node gets onExit, cleanup and release; the new one is retained and entered.
    if (_notificationNode) {
        _notificationNode->onExit();
        _notificationNode->cleanup();
        _notificationNode->release();
    }
    _notificationNode = node;
    setNeedsRedraw();
    if (_notificationNode) {
        _notificationNode->retain();
        _notificationNode->onEnter();
    }
}

void Director::end()
{
    // Only sets a flag; nothing is torn down here.
    _purgeRequested = true;
}

void Director::purgeDirector()
{
    endRunningScene();
    setNotificationNode(nullptr);
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    // Drained after the scene and listeners go, so objects they dropped are freed before the view
    // ends.
    AutoreleasePool::getInstance()->clear();
    if (_glview) {
        _glview->end();
    }
    CC_SAFE_RELEASE_NULL(_glview);
}

TextureCache* Director::getTextureCache() const
{
    return TextureCache::getInstance();
}

}  // namespace cocos2d
