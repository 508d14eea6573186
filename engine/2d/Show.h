/*
 * Declares the instant action that makes a node visible; its reverse is typed as a general instant
 * action.
 */
#pragma once

#include "2d/ActionInstant.h"

namespace cocos2d {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace cocos2d
