#pragma once

namespace umeng {

// Told once per online-parameter request whether it succeeded. The kit calls it
// from inside its per-frame update, on the main thread.
class MobClickOnlineConfigUpdateDelegate {
public:
    virtual ~MobClickOnlineConfigUpdateDelegate() = default;
    // `succeeded`: the parameters can now be read with MobClickCpp::getConfigParams.
    // `userData`: the value given to MobClickCpp::updateOnlineConfig.
    virtual void onOnlineConfigUpdated(bool succeeded, void* userData) = 0;
};

}  // namespace umeng
