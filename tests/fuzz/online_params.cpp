// The online parameters as served (file or reply body), then every typed
// lookup the game makes of them and the review decision.
#include <map>

#include "FuzzSupport.h"
#include "GameConfig.h"
#include "MobClickCpp.h"
#include "PlatformUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json = fuzz::text(data, size);
    std::map<std::string, std::string> params;
    std::string error;
    if (!umeng::MobClickCpp::parseOnlineParams(json, &params, &error)) return 0;

    fuzz::resetGame();
    if (!fuzz::serveOnlineParams(json)) return 0;
    GameConfig* config = GameConfig::getInstance();
    for (const auto& p : params) {
        config->getOnlineParam(p.first.c_str(), "");
        config->getOnlineParamInt(p.first.c_str(), 20);
    }
    config->getOnlineParamInt("show_ad", 20);
    PlatformUtil::getInstance()->checkReviewState();
    PlatformUtil::getInstance()->showMoreGames();
    return 0;
}
