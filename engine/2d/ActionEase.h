#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Runs an inner action over the same time with its progress reshaped by an
// easing curve (easeTime maps 0 → 0 and 1 → 1 exactly).
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionEase() = default;
    virtual float easeTime(float t) const = 0;

    ActionInterval* _inner = nullptr;
};

}  // namespace cocos2d
