// The home-page notice ("version|title|text|link") as an online parameter:
// the version check at launch, the pop-up's fields and its link.
#include "FuzzSupport.h"
#include "GameConfig.h"
#include "PlatformUtil.h"
#include "splitString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::resetGame();
    if (!fuzz::serveOnlineParam("notice", fuzz::text(data, size))) return 0;
    PlatformUtil::getInstance()->checkReviewState();
    const std::string notice = GameConfig::getInstance()->getOnlineParam("notice", GameConfig::defaultNotice());
    const std::vector<std::string> fields = splitString(notice, '|');
    if (fields.size() >= 4) PlatformUtil::getInstance()->openUrl(fields[3].c_str());
    return 0;
}
