#pragma once

#include "base/Ref.h"

namespace umeng {

// The analytics kit's tick: schedule its update every frame on the director's
// scheduler, e.g.
//   scheduler->schedule(schedule_selector(umeng::MobClickCppDelegate::update), delegate, 0, false);
class MobClickCppDelegate : public cocos2d::Ref {
public:
    MobClickCppDelegate() = default;
    ~MobClickCppDelegate() override = default;
    // Forwards the frame time to MobClickCpp::update.
    virtual void update(float dt);
};

}  // namespace umeng
