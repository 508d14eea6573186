#include "2d/Action.h"

namespace cocos2d {

// Out of line so that code taking its address (a test's EXPECT_EQ) links.
const int Action::INVALID_TAG;

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float)
{
}

void Action::update(float)
{
}

}  // namespace cocos2d
