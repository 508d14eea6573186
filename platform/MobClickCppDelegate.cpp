#include "MobClickCppDelegate.h"

#include "MobClickCpp.h"

namespace umeng {

void MobClickCppDelegate::update(float dt) {
    MobClickCpp::update(dt);
}

}  // namespace umeng
