// The offer wall's "wallConfig" online parameter, read by the wall's manager.
#include "FuzzSupport.h"
#include "offerwall/HelloWorldManage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::resetGame();
    if (!fuzz::serveOnlineParam("wallConfig", fuzz::text(data, size))) return 0;
    static int window, controller;  // the manager only requires that both exist
    HelloWorldManage* manage = HelloWorldManage::defaultManage(false, &window, &controller);
    if (manage) manage->show();
    HelloWorldManage::destroyInstance();
    return 0;
}
