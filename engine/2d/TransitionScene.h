#pragma once

#include "2d/Scene.h"

namespace cocos2d {

// A scene that shows the way from the running scene to a new one. The new
// scene enters when the transition starts; the old one keeps running and
// leaves (exit and cleanup) when it ends; then the new scene runs on its own.
// Touches are off for the whole transition.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Progress 0 ... 1 of the transition.
    float getProgress() const;
    bool isFinished() const { return _finished; }

    // Ends the transition now: the old scene leaves, the new one takes over.
    void finish();

    // Used by the director: the scene on stage when the transition starts,
    // and, when it leaves the stage, its new scene (a reference handed over;
    // the old scene has left by then).
    void setOutScene(Scene* scene);
    Scene* detachInScene();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const DrawContext& parent) override;

    TransitionScene();
    ~TransitionScene() override;

protected:
    // Draws both scenes for progress t; the default shows the new scene only.
    virtual void drawScenes(Renderer* renderer, const DrawContext& parent, float t);
    void retireOutScene();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    float _elapsed = 0;
    bool _finished = false;
    bool _inEntered = false;
};

}  // namespace cocos2d
