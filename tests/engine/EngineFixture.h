#pragma once

#include <gtest/gtest.h>

#include "2d/Scene.h"
#include "base/Director.h"
#include "testing/EngineTesting.h"

// Every test starts and ends with a clean engine: no scene, timers, actions
// or listeners, the pool drained.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::testing::resetEngine(); }
    void TearDown() override { cocos2d::testing::resetEngine(); }

    // A fresh scene, running after one frame.
    cocos2d::Scene* runNewScene()
    {
        cocos2d::Scene* scene = cocos2d::Scene::create();
        cocos2d::Director::getInstance()->runWithScene(scene);
        cocos2d::testing::stepFrames(1);
        return scene;
    }
};

// Counts live instances so tests can see what was destroyed.
template <class Base>
class Counted : public Base {
public:
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    Counted() { ++alive(); }
    ~Counted() override { --alive(); }
    static Counted* create()
    {
        auto* node = new Counted();
        node->init();
        node->autorelease();
        return node;
    }
};
