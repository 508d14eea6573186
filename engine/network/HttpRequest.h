#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {
namespace network {

class HttpClient;
class HttpResponse;

typedef std::function<void(HttpClient*, HttpResponse*)> ccHttpRequestCallback;
typedef void (cocos2d::Ref::*SEL_HttpResponse)(HttpClient*, HttpResponse*);

// One HTTP request. Fill it in, hand it to HttpClient::send (which keeps it
// alive until its response has been delivered) and release your reference.
// Changes made after sending do not affect the transfer under way.
class HttpRequest : public cocos2d::Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const char* url) { _url = url ? url : ""; }
    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    void setRequestData(const char* buffer, size_t length);
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    size_t getRequestDataSize() const { return _requestData.size(); }

    // Free text for the caller to recognise its request in the callback.
    void setTag(const char* tag) { _tag = tag ? tag : ""; }
    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    // The most body bytes the caller will take, counted after any decoding
    // (gzip, deflate): a longer body fails the request like any other
    // failure. 0 (the default) leaves the client's own bound.
    static constexpr size_t kDefaultMaxResponseSize = 1 << 20;
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

    // Extra header lines, e.g. "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    // The target is retained until the response has been delivered, so it
    // cannot disappear while the request is in flight. Setting either form
    // of callback replaces the other.
    void setResponseCallback(cocos2d::Ref* target, SEL_HttpResponse selector);
    void setResponseCallback(const ccHttpRequestCallback& callback);

    cocos2d::Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }

    // Called by the client once the response has been delivered.
    void releaseCallbackTarget();

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    std::vector<std::string> _headers;
    size_t _maxResponseSize = 0;
    cocos2d::Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
    ccHttpRequestCallback _callback;
};

}  // namespace network
}  // namespace cocos2d

#define httpresponse_selector(_SELECTOR) static_cast<cocos2d::network::SEL_HttpResponse>(&_SELECTOR)
