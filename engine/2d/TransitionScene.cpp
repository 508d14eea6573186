/*
 * Runs a timed hand-over between two scenes. initWithDuration retains the incoming scene, the
 * director supplies the outgoing one through setOutScene, and onEnter starts the incoming scene
 * and schedules update. Each update adds dt to the elapsed time and calls finish once the duration
 * is reached; finish retires the outgoing scene and queues the incoming one with the director.
 * visit passes the clamped progress to drawScenes, which subclasses override to draw both scenes,
 * and the director takes the incoming scene back through detachInScene.
 */
#include "2d/TransitionScene.h"

#include <algorithm>
#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "base/ccLog.h"

namespace cocos2d {

TransitionScene::TransitionScene() = default;

// retireOutScene and detachInScene null their pointers before giving up a scene, so only
// references still held are released here.
TransitionScene::~TransitionScene()
{
    CC_SAFE_RELEASE(_inScene);
    CC_SAFE_RELEASE(_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionScene();
    return autoreleaseIfInit(transition,
                             transition && transition->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    // A null scene fails before Scene::init runs, so create frees the object and returns null.
    if (!scene) {
        log("TransitionScene: no scene to go to");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    _inScene->retain();
    return true;
}

float TransitionScene::getProgress() const
{
    // A zero duration would divide by zero, so it reports the end state at once. Example: duration
    // 0.5, elapsed 0.2 gives 0.4; elapsed 0.7 clamps to 1.
    if (_duration <= 0.0f) {
        return 1.0f;
    }
    return std::min(1.0f, _elapsed / _duration);
}

void TransitionScene::setOutScene(Scene* scene)
{
    if (scene == _outScene) {
        return;
    }
    CC_SAFE_RETAIN(scene);
    CC_SAFE_RELEASE(_outScene);
    _outScene = scene;
}

Scene* TransitionScene::detachInScene()
{
    retireOutScene();
    Scene* scene = _inScene;
    _inScene = nullptr;
    return scene;
}

void TransitionScene::retireOutScene()
{
    Scene* scene = _outScene;
    if (!scene) {
        return;
    }
    // Cleared before onExit, cleanup and release, so a nested call during them finds nothing and
    // returns.
    _outScene = nullptr;
    if (scene->isRunning()) {
        scene->onExit();
    }
    scene->cleanup();
    scene->release();
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    if (_outScene && _outScene->isRunning()) {
        _outScene->onExitTransitionDidStart();
    }
    // The new scene starts now: its timers and actions run during the
    // transition, while the old scene keeps running until the end.
    if (_inScene && !_inScene->isRunning()) {
        _inScene->onEnter();
    }
    _elapsed = 0;
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (_finished) {
        return;
    }
    _elapsed += dt;
    // Both scenes are drawn at the new progress.
    drawnChanged();
    // Example: duration 1.0 and dt 0.4 give elapsed 0.4, 0.8, then 1.2, so the third update
    // finishes.
    if (_elapsed >= _duration) {
        finish();
    }
}

void TransitionScene::finish()
{
    if (_finished) {
        return;
    }
    _finished = true;
    _elapsed = _duration;
    unscheduleUpdate();
    retireOutScene();
    if (_inScene) {
        // replaceScene only queues the scene; the director swaps it in at its next setNextScene,
        // where the running in-scene stays entered.
        Director::getInstance()->replaceScene(_inScene);
    }
}

void TransitionScene::onExit()
{
    Scene::onExit();
    retireOutScene();
    if (_inScene && _inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (_inScene) {
        _inScene->cleanup();
    }
}

void TransitionScene::visit(Renderer* renderer, const DrawContext& parent)
{
    if (!_visible) {
        return;
    }
    drawScenes(renderer, parent, getProgress());
}

void TransitionScene::drawScenes(Renderer* renderer, const DrawContext& parent, float /*t*/)
{
    if (_inScene) {
        _inScene->visit(renderer, parent);
    }
}

}  // namespace cocos2d
