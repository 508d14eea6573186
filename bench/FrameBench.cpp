// Cost of one headless frame (scheduler step, actions, timers, pool drain) for
// a level-sized scene: 300 nodes, 100 of them with running actions.
#include <benchmark/benchmark.h>

#include <vector>

#include "2d/ActionManager.h"
#include "2d/MoveBy.h"
#include "2d/RepeatForever.h"
#include "2d/RotateBy.h"
#include "2d/Scene.h"
#include "2d/Sequence.h"
#include "base/Director.h"
#include "testing/EngineTesting.h"

using namespace cocos2d;

static void BM_FrameUpdate300Nodes100Actions(benchmark::State& state)
{
    cocos2d::testing::resetEngine();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int actions = 0;
    for (int i = 0; i < 30; ++i) {
        // A word-wrapped title's worth of nested nodes...
        Node* row = Node::create();
        row->setPosition(20, 40.0f * i);
        scene->addChild(row, i);
        Node* parent = row;
        for (int j = 0; j < 9; ++j) {
            Node* child = Node::create();
            child->setPosition(24, 0);
            child->setContentSize(Size(24, 24));
            parent->addChild(child);
            parent = child;
        }
        // ...and every third node of it moving or turning.
        int k = 0;
        for (Node* node = row; node; node = node->getChildren().empty() ? nullptr : node->getChildren().at(0), ++k) {
            if ((i * 10 + k) % 3 != 0) {
                continue;
            }
            if (k % 2 == 0) {
                node->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
            } else {
                node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
            }
            ++actions;
        }
    }
    // Timers like a level's: a countdown and a spawner.
    scene->schedule([](float) {}, 1.0f, "countdown");
    scene->schedule([](float) {}, 0.0f, "mover");
    director->stepFrame(1.0f / 60);
    for (auto _ : state) {
        director->stepFrame(1.0f / 60);
    }
    state.counters["actions"] = actions;
    // The actions really ran: this many nodes are still listed as running one.
    int running = 0;
    std::vector<Node*> stack(scene->getChildren().begin(), scene->getChildren().end());
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        running += node->getNumberOfRunningActions() > 0 && !director->getActionManager()->isTargetPaused(node);
        stack.insert(stack.end(), node->getChildren().begin(), node->getChildren().end());
    }
    state.counters["running"] = running;
    cocos2d::testing::resetEngine();
}
BENCHMARK(BM_FrameUpdate300Nodes100Actions)->Unit(benchmark::kMicrosecond);
