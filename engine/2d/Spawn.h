#pragma once

#include <cstdarg>
#include <vector>

#include "2d/ActionInterval.h"
#include "base/Vector.h"

namespace cocos2d {

// Runs its actions together, all starting at once; it lasts as long as the
// longest, and each shorter one ends at its own time.
class Spawn : public ActionInterval {
public:
    // Null-terminated: Spawn::create(a, b, nullptr).
    static Spawn* create(FiniteTimeAction* action1, ...) __attribute__((sentinel));
    static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool initWithActions(const Vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Every action reversed; null if one has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Spawn() = default;

    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _ended;
};

}  // namespace cocos2d
