#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Runs an action again and again until stopped. Time left over at the end of
// a run goes into the next one, so the period stays exact.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;

    ActionInterval* _inner = nullptr;
};

}  // namespace cocos2d
