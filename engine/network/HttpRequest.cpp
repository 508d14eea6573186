/*
 * Copies the request body and tracks its response callback: a target-and-selector callback holds a
 * retain on its target, which releaseCallbackTarget() drops when the callback is replaced and at
 * destruction.
 */
#include "network/HttpRequest.h"

namespace cocos2d {
namespace network {

HttpRequest::~HttpRequest()
{
    releaseCallbackTarget();
}

void HttpRequest::setRequestData(const char* buffer, size_t length)
{
    // A null buffer or a zero length empties the body, so getRequestData() then returns null.
    if (buffer && length > 0) {
        _requestData.assign(buffer, buffer + length);
    } else {
        _requestData.clear();
    }
}

void HttpRequest::setResponseCallback(cocos2d::Ref* target, SEL_HttpResponse selector)
{
    // Retain first: the new target may be the one already held.
    if (target) {
        target->retain();
    }
    releaseCallbackTarget();
    _target = target;
    _selector = selector;
    _callback = nullptr;
}

void HttpRequest::setResponseCallback(const ccHttpRequestCallback& callback)
{
    releaseCallbackTarget();
    _callback = callback;
}

void HttpRequest::releaseCallbackTarget()
{
    // The fields are cleared before the release, so a release that destroys the target finds this
    // request holding nothing.
    cocos2d::Ref* target = _target;
    _target = nullptr;
    _selector = nullptr;
    if (target) {
        target->release();
    }
}

}  // namespace network
}  // namespace cocos2d
