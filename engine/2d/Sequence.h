#pragma once

#include <cstdarg>
#include <cstddef>
#include <vector>

#include "2d/ActionInterval.h"
#include "base/Vector.h"

namespace cocos2d {

// Runs its actions one after another. Each starts when the one before it
// ends (its start values are fixed then); instant ones in between act at
// their moment. If an action stops the sequence (a CallFunc stopping its
// node's actions or removing the node), nothing after it runs.
class Sequence : public ActionInterval {
public:
    // Null-terminated: Sequence::create(a, b, c, nullptr).
    static Sequence* create(FiniteTimeAction* action1, ...) __attribute__((sentinel));
    static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool initWithActions(const Vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null if one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Sequence() = default;

    Vector<FiniteTimeAction*> _actions;
    std::vector<double> _starts;  // when each action begins, in sequence time
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace cocos2d
