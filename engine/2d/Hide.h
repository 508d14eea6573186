/*
 * Declares the instant action that hides its target; its constructor is protected, so it is made
 * only through create.
 */
#pragma once

#include "2d/ActionInstant.h"

namespace cocos2d {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace cocos2d
