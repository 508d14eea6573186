/*
 * Like CallFunc, but the function or selector is handed the node running the action. The selector
 * target is retained here and released by the inherited destructor.
 */
#include "2d/CallFuncN.h"

namespace cocos2d {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function)
{
    CallFuncN* action = new CallFuncN();
    action->_functionN = function;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector)
{
    CallFuncN* action = new CallFuncN();
    CC_SAFE_RETAIN(target);
    action->_selectorTarget = target;
    action->_selectorN = selector;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const
{
    if (_selectorTarget) {
        return CallFuncN::create(_selectorTarget, _selectorN);
    }
    // Without a selector target the copy takes the node function.
    return CallFuncN::create(_functionN);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::execute()
{
    // Held across the call, as in CallFunc, because the callback may drop other references to this
    // action.
    retain();
    if (_functionN) {
        // _target may be null if the action runs without a node.
        _functionN(_target);
    } else if (_selectorTarget && _selectorN) {
        Ref* receiver = _selectorTarget;
        const SEL_CallFuncN selector = _selectorN;
        (receiver->*selector)(_target);
    }
    release();
}

}  // namespace cocos2d
