#pragma once

#include <functional>

#include "2d/CallFunc.h"

namespace cocos2d {

// Calls a function with the node running the action, once, when reached.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);

    void execute() override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _functionN;
    SEL_CallFuncN _selectorN = nullptr;
};

}  // namespace cocos2d
