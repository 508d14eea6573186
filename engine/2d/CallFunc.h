#pragma once

#include <functional>

#include "2d/ActionInstant.h"

namespace cocos2d {

// Calls a function once, when reached. The function may stop actions or
// remove nodes, its own target included. A selector's target is retained
// until the action goes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;

    virtual void execute();

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

    Ref* getTargetCallback() const { return _selectorTarget; }

protected:
    CallFunc() = default;

    std::function<void()> _function;
    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _selector = nullptr;
};

}  // namespace cocos2d
