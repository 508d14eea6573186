/*
 * Wraps either a std::function or a retained object with a member-function selector as an instant
 * action. clone keeps whichever form was used, update forwards to execute, and the destructor
 * releases the selector target.
 */
#include "2d/CallFunc.h"

namespace cocos2d {

CallFunc* CallFunc::create(const std::function<void()>& function)
{
    CallFunc* action = new CallFunc();
    action->_function = function;
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector)
{
    CallFunc* action = new CallFunc();
    CC_SAFE_RETAIN(target);
    action->_selectorTarget = target;
    action->_selector = selector;
    action->autorelease();
    return action;
}

CallFunc::~CallFunc()
{
    CC_SAFE_RELEASE(_selectorTarget);
}

CallFunc* CallFunc::clone() const
{
    // A selector target means the selector form was used; otherwise the function is copied.
    if (_selectorTarget) {
        return CallFunc::create(_selectorTarget, _selector);
    }
    return CallFunc::create(_function);
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::update(float)
{
    execute();
}

void CallFunc::execute()
{
    // The call may drop the last other reference to this action.
    retain();
    // If a function is set it wins over any selector.
    if (_function) {
        _function();
    } else if (_selectorTarget && _selector) {
        // The receiver and selector are read into locals before the call.
        Ref* receiver = _selectorTarget;
        const SEL_CallFunc selector = _selector;
        (receiver->*selector)();
    }
    // Balances the retain above. This may be the release that frees the action, so nothing may
    // touch members after it.
    release();
}

}  // namespace cocos2d
