// The region lookup's two replies: the address echo and the region answer.
#include "FuzzSupport.h"
#include "IpAndAreaTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body = fuzz::text(data, size);
    IpAndAreaTools::addressFromEchoReply(body);
    bool inChina = false;
    IpAndAreaTools::parseRegionReply(body, &inChina);
    return 0;
}
