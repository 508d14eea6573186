/*
 * Builds the member list of a Sequence or Spawn in one of three ways: from a null-terminated
 * variadic list, from two optional actions, or by cloning each action of an existing list.
 */
#include "2d/ActionList.h"

namespace cocos2d {

Vector<FiniteTimeAction*> actionListFromArgs(FiniteTimeAction* first, va_list args)
{
    Vector<FiniteTimeAction*> actions;
    // Reads pointers until the first null, so the caller must end the arguments with one.
    for (FiniteTimeAction* action = first; action; action = va_arg(args, FiniteTimeAction*)) {
        actions.pushBack(action);
    }
    return actions;
}

Vector<FiniteTimeAction*> actionListOfTwo(FiniteTimeAction* one, FiniteTimeAction* two)
{
    Vector<FiniteTimeAction*> actions;
    if (one) {
        actions.pushBack(one);
    }
    if (two) {
        actions.pushBack(two);
    }
    return actions;
}

Vector<FiniteTimeAction*> actionListCloned(const Vector<FiniteTimeAction*>& actions)
{
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) {
        // Clones rather than shares, so each copy can be started on its own target.
        copies.pushBack(action->clone());
    }
    return copies;
}

}  // namespace cocos2d
