/*
 * An instant action that sets its target visible on update. reverse gives a Hide, and clone gives
 * a fresh Show.
 */
#include "2d/Show.h"

#include "2d/Hide.h"
#include "2d/Node.h"

namespace cocos2d {

Show* Show::create()
{
    Show* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const
{
    return Show::create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (_target) {
        _target->setVisible(true);
    }
}

}  // namespace cocos2d
