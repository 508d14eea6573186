#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Runs an action a number of times in a row (each run restarts it from the
// target's state at that moment).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    Repeat() = default;

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    unsigned int _completed = 0;
};

}  // namespace cocos2d
