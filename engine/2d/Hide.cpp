/*
 * Implements the instant hide: update turns a present target invisible, clone makes a fresh Hide
 * and reverse makes a Show.
 */
#include "2d/Hide.h"

#include "2d/Show.h"
#include "2d/Node.h"

namespace cocos2d {

Hide* Hide::create()
{
    Hide* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const
{
    return Hide::create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (_target) {
        _target->setVisible(false);
    }
}

}  // namespace cocos2d
