#pragma once

#include <chrono>
#include <functional>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Runs the frame loop and owns the running scene.
//
// One frame: the view's input (touches) -> unless paused, the scheduler step
// (actions, per-frame updates, timers, delivered HTTP responses) -> the
// pending scene switch -> drawing (when the view wants a frame) -> the
// autorelease pool drain. The director is built on first use and touches no
// SDL, so a static object may reach it before main; it is never destroyed.
class Director : public Ref {
public:
    static Director* getInstance();
    // Tears down the running and pending scenes, every timer, action and
    // listener and the pending touch, and restores the default settings, so
    // each test starts from a clean engine. The view is kept.
    static void resetForTesting();

    GLView* getOpenGLView() const { return _glview; }
    void setOpenGLView(GLView* view);

    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    // Always the 640 x 1136 design area with its origin at (0, 0).
    Size getWinSize() const;
    Size getWinSizeInPixels() const { return getWinSize(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return 1.0f; }

    // The first scene; it runs from the next frame's scene switch on.
    void runWithScene(Scene* scene);
    // Takes effect after the current (or next) frame's scheduler step; when
    // called several times before that, the last request wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    bool isSendCleanupToScene() const { return true; }

    // Paused: scheduler and actions stop; drawing and touches go on.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // Stopped: no scheduler step, no drawing and no pool drain.
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return !_invalid; }

    // One frame with the real time elapsed since the previous one (window).
    void mainLoop();
    // One frame with a given time step (headless runs and tests).
    void stepFrame(float dt);
    // Draws the running scene (or the transition) into `renderer`.
    void drawScene(Renderer* renderer);

    // Asks the program to end: the window loop stops after this frame.
    void end();
    bool isEnding() const { return _purgeRequested; }
    // Ends the running scene and releases the view (program exit).
    void purgeDirector();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // The shared picture cache (the same one sprites load through).
    TextureCache* getTextureCache() const;

    // A node drawn over the running scene that survives scene changes (the
    // platform's overlays live under it). It runs from when it is set and is
    // asked for touches before the scene.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode; }

    // Called at the start of every frame with its time step, also while the
    // director is paused or the animation stopped (services outside the
    // scene graph keep their own clocks with it).
    void setFrameCallback(std::function<void(float)> callback) { _frameCallback = std::move(callback); }

    // --- redraw on change ----------------------------------------------------
    // A frame is drawn only when something it shows changed since the last
    // drawn frame. Node setters, children coming and going, labels, sprites,
    // transitions, scene switches and the window (exposed, resized, restored)
    // call this; nothing else needs to.
    static void setNeedsRedraw() { s_needsRedraw = true; }
    static bool needsRedraw() { return s_needsRedraw; }
    // Draws the frame into the view now when something changed since the last
    // drawn frame, whatever the director's state (also what a frame does after
    // its scheduler step); true when it drew. A platform view shown over a
    // stopped engine repaints through it.
    bool drawFrameIfChanged();
    // Draws every frame whatever changed (tests compare against it).
    void setRedrawEveryFrame(bool on) { _redrawEveryFrame = on; }
    bool isRedrawEveryFrame() const { return _redrawEveryFrame; }
    // Frames drawn so far; headless, the frames a window would have drawn.
    unsigned int getDrawnFrames() const { return _drawnFrames; }
    // Called after every frame's drawing step with whether it drew (tests).
    void setFrameDrawnObserver(std::function<void(bool)> observer) { _frameDrawnObserver = std::move(observer); }
    // Seconds of real time the frame loop may sleep before the next frame has
    // anything to do: 0 while something moves, a redraw is pending or a
    // per-frame update runs; else the next timer, the frame callback's next
    // due time (see setFrameCallbackTimeout) or kIdleForever.
    static constexpr double kIdleForever = 3600.0;
    double getIdleTime() const;
    // Tells the loop when the frame callback next has something to do
    // (seconds; negative or kIdleForever for nothing).
    void setFrameCallbackTimeout(std::function<double()> timeout) { _frameCallbackTimeout = std::move(timeout); }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // True while a scene transition is on stage (touches are off then).
    bool isInTransition() const;

private:
    Director();
    ~Director() override;
    void init();
    void frame(float dt);
    void setNextScene();
    void endRunningScene();

    GLView* _glview = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    Node* _notificationNode = nullptr;
    std::function<void(float)> _frameCallback;
    std::function<double()> _frameCallbackTimeout;
    std::function<void(bool)> _frameDrawnObserver;

    static bool s_needsRedraw;
    bool _redrawEveryFrame = false;
    unsigned int _drawnFrames = 0;

    double _animationInterval = 1.0 / 60;
    bool _displayStats = false;
    bool _paused = false;
    bool _invalid = false;
    bool _nextDeltaTimeZero = true;
    bool _purgeRequested = false;
    float _deltaTime = 0;
    unsigned int _totalFrames = 0;
    std::chrono::steady_clock::time_point _lastUpdate;
};

}  // namespace cocos2d
