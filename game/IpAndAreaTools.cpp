#include "IpAndAreaTools.h"

#include <arpa/inet.h>

#include <cstdio>

#include "base/JsonParse.h"

USING_NS_CC;
using namespace cocos2d::network;

namespace {

const char* const kDontRequestKey = "key_dontRequestAngle";
const char* const kIsInChinaKey = "key_isInChina";
// The region reply is a status and one object of texts; a little headroom over that.
const unsigned kMaxReplyDepth = 4;
// Both replies are a line or two of text.
const size_t kMaxReplyBytes = 16 << 10;

// Over TLS, so that nobody on the way can answer in the services' place.
std::string s_ipUrl = "https://ip.zivara.games.example/server/myip.jsp";
std::string s_areaUrl = "https://area.zivara.games.example/service/getIpInfo.php?ip=";

// Kept until the answer is delivered; the target is retained meanwhile.
Node* s_target = nullptr;
SEL_CallFuncND s_callback = nullptr;

bool isOutsideMainland(const std::string& name, const std::string& text)
{
    if (name == "country" || name == "city") {
        return text.find("台湾") != std::string::npos || text.find("香港") != std::string::npos ||
               text.find("澳门") != std::string::npos;
    }
    if (name == "country_id") {
        return text != "CN";
    }
    return false;
}

// The target may reach Ref through a base that is not its first (the
// application object is an Application first and a Node third). Such a call
// through a Ref member pointer is valid, but the vptr checker of the
// sanitizers misreads the adjusted object address, so it is left out here.
__attribute__((no_sanitize("vptr"))) void deliver(Node* target, SEL_CallFuncND callback, Node* sender, void* data)
{
    (target->*callback)(sender, data);
}

}  // namespace

IpAndAreaTools::~IpAndAreaTools() = default;

void IpAndAreaTools::setEndpoints(const std::string& ipUrl, const std::string& areaUrl)
{
    s_ipUrl = ipUrl;
    s_areaUrl = areaUrl;
}

const std::string& IpAndAreaTools::getIpUrl() { return s_ipUrl; }
const std::string& IpAndAreaTools::getAreaUrl() { return s_areaUrl; }

void IpAndAreaTools::checkIsInChina(Node* target, SEL_CallFuncND callback)
{
    if (s_target != target) {
        CC_SAFE_RETAIN(target);
        CC_SAFE_RELEASE(s_target);
    }
    s_target = target;
    s_callback = callback;
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey(kDontRequestKey, false)) {
        requestIp(s_ipUrl.c_str());
        return;
    }
    answer(store->getBoolForKey(kIsInChinaKey, false));
}

void IpAndAreaTools::requestIp(const char* url)
{
    HttpRequest* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag(url);
    request->setMaxResponseSize(kMaxReplyBytes);
    request->setResponseCallback(this, httpresponse_selector(IpAndAreaTools::onHttpRequestCompleted));
    HttpClient::getInstance()->send(request);
    request->release();
}

void IpAndAreaTools::onHttpRequestCompleted(HttpClient* /*client*/, HttpResponse* response)
{
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        // Addresses may come from the command line, and curl's error may quote a redirect's host.
        const HttpRequest* request = response ? response->getHttpRequest() : nullptr;
        log("IpAndAreaTools: request %s failed (status %ld%s%s)",
            escapeForLog(request ? request->getTag() : "?").c_str(),
            response ? response->getResponseCode() : 0L, response && *response->getErrorBuffer() ? ": " : "",
            escapeForLog(response ? response->getErrorBuffer() : "").c_str());
        answer(false);
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    const std::string body(data->begin(), data->end());
    std::printf("Http Test, dump data: %s\n", escapeForLog(body).c_str());
    std::fflush(stdout);

    const HttpRequest* request = response->getHttpRequest();
    if (request && s_ipUrl == request->getTag()) {
        const std::string address = addressFromEchoReply(body);
        if (address.empty()) {
            log("IpAndAreaTools: the IP-echo reply is not an address");
            answer(false);
            return;
        }
        requestIp((s_areaUrl + address).c_str());
        return;
    }

    bool inChina = false;
    if (!parseRegionReply(body, &inChina)) {
        log("IpAndAreaTools: unusable region reply");
        answer(false);
        return;
    }
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kDontRequestKey, true);
    if (inChina) {
        store->setBoolForKey(kIsInChinaKey, true);
    }
    store->flush();
    answer(inChina);
}

bool IpAndAreaTools::parseRegionReply(const std::string& body, bool* inChina)
{
    rapidjson::Document doc;
    if (!parseJson(body, kMaxReplyDepth, &doc) || !doc.IsObject() || doc.MemberCount() < 2) {
        return false;
    }
    // Status and data are taken by position, whatever their names.
    auto status = doc.MemberBegin();
    if (!status->value.IsInt() || status->value.GetInt() != 0) {
        return false;
    }
    const rapidjson::Value& data = (status + 1)->value;
    if (!data.IsObject() || data.MemberCount() == 0) {
        return false;
    }
    bool mainland = true;
    for (auto it = data.MemberBegin(); it != data.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            continue;
        }
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        const std::string text(it->value.GetString(), it->value.GetStringLength());
        if (isOutsideMainland(name, text)) {
            mainland = false;
        }
    }
    *inChina = mainland;
    return true;
}

std::string IpAndAreaTools::addressFromEchoReply(const std::string& body)
{
    const char* blanks = " \t\r\n\v\f";
    const std::string::size_type first = body.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    const std::string address = body.substr(first, body.find_last_not_of(blanks) - first + 1);
    unsigned char buffer[sizeof(struct in6_addr)];
    if (address.find('\0') != std::string::npos ||
        (inet_pton(AF_INET, address.c_str(), buffer) != 1 && inet_pton(AF_INET6, address.c_str(), buffer) != 1)) {
        return "";
    }
    static const char* const hex = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : address) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    return encoded;
}

void IpAndAreaTools::answer(bool inChina)
{
    Node* target = s_target;
    SEL_CallFuncND callback = s_callback;
    s_target = nullptr;
    s_callback = nullptr;
    if (target && callback) {
        bool result = inChina;
        deliver(target, callback, this, &result);
    }
    CC_SAFE_RELEASE(target);
}
