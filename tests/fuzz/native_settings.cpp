// The native side's settings file ("native-settings.json") as found at launch.
#include "FuzzSupport.h"
#include "PlatformDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::resetGame();
    PlatformDefaults* settings = PlatformDefaults::getInstance();
    fuzz::writeFile(settings->filePath(), fuzz::text(data, size));
    settings->reload();
    settings->getInteger("HWSCORE");
    settings->getBool("isOutToGood");
    settings->getDate("outSideTime");
    settings->setInteger("HWSCORE", 1);
    return 0;
}
