#pragma once

#include <string>

#include "cocos2d.h"
#include "network/HttpClient.h"

// Finds out once per installation whether the device is in mainland China:
// asks an IP-echo service for the public address, then a region service for
// that address. The decision is stored, so later launches answer at once.
class IpAndAreaTools : public cocos2d::Node {
public:
    IpAndAreaTools() = default;
    ~IpAndAreaTools() override;

    // The two services: the IP-echo address and the region address, which
    // must end with its "ip=" query key (the address found is appended).
    static void setEndpoints(const std::string& ipUrl, const std::string& areaUrl);
    static const std::string& getIpUrl();
    static const std::string& getAreaUrl();

    // Answers through `target->*callback(sender, bool* inChina)`: at once when
    // a decision is stored, otherwise once the requests have completed or
    // failed. Exactly one answer per call.
    void checkIsInChina(cocos2d::Node* target, cocos2d::SEL_CallFuncND callback);

    void requestIp(const char* url);
    void onHttpRequestCompleted(cocos2d::network::HttpClient* client, cocos2d::network::HttpResponse* response);

    // Reads a region reply; true and `inChina` set when it decides, false when
    // it cannot be trusted (nothing is then stored).
    static bool parseRegionReply(const std::string& body, bool* inChina);
    // The IP-echo reply as an address fit for a query: trimmed, a valid IPv4
    // or IPv6 address, URL-encoded. Empty when it is not an address.
    static std::string addressFromEchoReply(const std::string& body);

private:
    void answer(bool inChina);
};
