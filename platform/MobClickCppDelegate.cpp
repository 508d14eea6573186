/*
 * Lets the kit's per-frame ticks pause themselves while the kit is idle and resume when a request
 * arrives, using a shared list of paused delegates.
 */
#include "MobClickCppDelegate.h"

#include <algorithm>
#include <vector>

#include "MobClickCpp.h"
#include "base/Director.h"
#include "base/Scheduler.h"

namespace umeng {

namespace {
std::vector<MobClickCppDelegate*>& resting() {
    static std::vector<MobClickCppDelegate*> delegates;
    return delegates;
}
}  // namespace

MobClickCppDelegate::~MobClickCppDelegate() {
    auto& r = resting();
    // Removed on destruction so that wakeAll never resumes a destroyed target.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void MobClickCppDelegate::update(float dt) {
    MobClickCpp::update(dt);
    if (MobClickCpp::hasWorkPending()) return;
    auto& r = resting();
    // A tick that is already resting is not paused or listed a second time.
    if (std::find(r.begin(), r.end(), this) != r.end()) return;
    cocos2d::Director::getInstance()->getScheduler()->pauseTarget(this);
    r.push_back(this);
}

void MobClickCppDelegate::wakeAll() {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    for (MobClickCppDelegate* delegate : resting()) scheduler->resumeTarget(delegate);
    resting().clear();
}

}  // namespace umeng
