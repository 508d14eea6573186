#pragma once

#include "base/Ref.h"

namespace umeng {

// The analytics kit's tick: schedule its update every frame on the director's
// scheduler, e.g.
//   scheduler->schedule(schedule_selector(umeng::MobClickCppDelegate::update), delegate, 0, false);
class MobClickCppDelegate : public cocos2d::Ref {
public:
    MobClickCppDelegate() = default;
    ~MobClickCppDelegate() override;
    // Forwards the frame time to MobClickCpp::update. With nothing under way
    // the tick then rests (its scheduler target paused) until the next
    // request wakes it, so an idle window can sleep between frames.
    virtual void update(float dt);
    // Resumes every resting tick (a request was made).
    static void wakeAll();
};

}  // namespace umeng
