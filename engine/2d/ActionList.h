#pragma once

#include <cstdarg>

#include "2d/FiniteTimeAction.h"
#include "base/Vector.h"

namespace cocos2d {

// The ways a group of actions (a Sequence or a Spawn) is handed its members.

// A null-terminated argument list, read up to the null.
Vector<FiniteTimeAction*> actionListFromArgs(FiniteTimeAction* first, va_list args);
// Two actions; a null one is left out.
Vector<FiniteTimeAction*> actionListOfTwo(FiniteTimeAction* one, FiniteTimeAction* two);
// A clone of each action, in the same order.
Vector<FiniteTimeAction*> actionListCloned(const Vector<FiniteTimeAction*>& actions);

}  // namespace cocos2d
