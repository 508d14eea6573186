#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {
namespace network {

class HttpRequest;

// What came back for one request; handed to the request's callback.
//
// isSucceed() is true only when the exchange completed and the server's status
// is below 400. A connection failure, a timeout or a reply that is not HTTP
// gives false with status 0; an HTTP error such as 404 gives false with that
// status, and the body the server sent is still in getResponseData(). Callers
// that care about the status check getResponseCode() as well.
class HttpResponse : public cocos2d::Ref {
public:
    // Keeps the request alive as long as the response.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }

    bool isSucceed() const { return _succeed; }
    long getResponseCode() const { return _responseCode; }
    // The body as received, not zero-terminated.
    std::vector<char>* getResponseData() { return &_responseData; }
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseData(std::vector<char> data) { _responseData = std::move(data); }
    void setResponseHeader(std::vector<char> header) { _responseHeader = std::move(header); }
    void setErrorBuffer(const std::string& error) { _errorBuffer = error; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = 0;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    std::string _errorBuffer;
};

}  // namespace network
}  // namespace cocos2d
