// The key-value store's file ("UserDefault.xml") as found at launch.
#include "FuzzSupport.h"
#include "cocos2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // resetGame comes first so the fuzzed bytes replace the store file inside a freshly emptied
    // scratch folder.
    fuzz::resetGame();
    fuzz::writeFile(fuzz::scratch() + "UserDefault.xml", fuzz::text(data, size));
    // reset, then readSaved, makes the store load the file just written, as at launch.
    cocos2d::UserDefault::reset();
    cocos2d::UserDefault::readSaved();
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    store->getIntegerForKey("LeftCoins_Number", 0);
    store->getBoolForKey("key_isInChina", false);
    store->getDoubleForKey("x", 0);
    store->getStringForKey("s", "");
    // The write and flush save the store back to disk after the fuzzed file was read.
    store->setIntegerForKey("LeftCoins_Number", 1);
    store->flush();
    return 0;
}
