/*
 * Produces a seeded stream of random input steps and finds the buttons they may aim at.
 * buttonsShown walks every root SceneInspector reports and collects the centres of visible,
 * enabled menu items. next draws a percentage roll from the one Mersenne Twister and turns it into
 * a button tap, a free tap, a drag, a wait or a jump to one of the scene names given at
 * construction. A run repeats only when the caller also feeds back the same button lists in the
 * same order.
 */
#include "Monkey.h"

#include "SceneInspector.h"
#include "cocos2d.h"

namespace {

const float kWidth = 640, kHeight = 1136;

// An invisible node cuts off its whole subtree; a disabled item is skipped, but its children are
// still searched.
void collectButtons(cocos2d::Node* node, std::vector<std::pair<float, float>>* out) {
    if (!node || !node->isVisible()) return;
    if (auto* item = dynamic_cast<cocos2d::MenuItem*>(node)) {
        float x = 0, y = 0;
        if (item->isEnabled() && SceneInspector::centreOf(item, &x, &y)) out->emplace_back(x, y);
    }
    for (cocos2d::Node* child : node->getChildren()) collectButtons(child, out);
}

}  // namespace

Monkey::Monkey(unsigned seed, std::vector<std::string> scenes) : _random(seed), _scenes(std::move(scenes)) {}

float Monkey::uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(_random);
}

Monkey::Step Monkey::next(const std::vector<std::pair<float, float>>& buttons) {
    Step s;
    // Roll bands: 0-44 button tap, 45-64 free tap, 65-77 drag, 78-96 wait, 97-99 goto. With no
    // buttons the first band falls through to a free tap (65% in all). With no scenes the last
    // band becomes a wait, and since its roll is at least 94 it is a long one.
    const int roll = std::uniform_int_distribution<int>(0, 99)(_random);
    if (roll < 45 && !buttons.empty()) {
        // A button: what a player mostly presses.
        const auto& b = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(_random)];
        s.kind = Step::Kind::Tap;
        s.x1 = b.first;
        s.y1 = b.second;
    } else if (roll < 65) {
        s.kind = Step::Kind::Tap;
        s.x1 = uniform(-20, kWidth + 20);  // now and then just off the screen's edge
        s.y1 = uniform(-20, kHeight + 20);
    } else if (roll < 78) {
        s.kind = Step::Kind::Drag;
        s.x1 = uniform(0, kWidth);
        s.y1 = uniform(0, kHeight);
        s.x2 = uniform(0, kWidth);
        s.y2 = uniform(0, kHeight);
        s.seconds = uniform(0.02f, 0.3f);
    } else if (roll < 97 || _scenes.empty()) {
        s.kind = Step::Kind::Wait;
        // Mostly short; sometimes long enough for timers, pulses and pop-ups.
        s.seconds = roll < 94 ? uniform(0, 0.25f) : uniform(0.5f, 3.0f);
    } else {
        s.kind = Step::Kind::Goto;
        s.scene = _scenes[std::uniform_int_distribution<size_t>(0, _scenes.size() - 1)(_random)];
    }
    return s;
}

std::vector<std::pair<float, float>> Monkey::buttonsShown() {
    std::vector<std::pair<float, float>> out;
    for (cocos2d::Node* root : SceneInspector::roots()) collectButtons(root, &out);
    return out;
}
