/*
 * Runs HTTP requests through libcurl on one worker thread and delivers the results on the calling
 * thread. send copies a request into a Job, records the Job with a new HttpResponse in _inFlight,
 * and queues it in _waiting under _mutex. The worker performs queued jobs in order and moves each
 * to _finished. dispatchResponses copies the finished results into their responses and calls each
 * request's selector or callback, and waitForResponses blocks until every sent job has finished.
 * Destruction sets _quit, wakes the worker and any transfer, joins the worker and releases
 * undelivered responses.
 */
#include "network/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/ccLog.h"

namespace cocos2d {
namespace network {

// A request as the worker sees it: plain copies in, plain results out, so the
// worker never has to look at a Ref.
struct HttpClient::Job {
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    // Points at the client's _quit, so a running transfer notices shutdown.
    const std::atomic<bool>* quit = nullptr;
    size_t maxBody = 0;

    bool succeed = false;
    long responseCode = 0;
    std::vector<char> responseData;
    std::vector<char> responseHeader;
    // Set by either an oversized body or oversized headers.
    bool tooLarge = false;
    std::string error;
};

namespace {

HttpClient* s_instance = nullptr;
std::once_flag s_curlInit;

// What any response may hold, unless its request says otherwise, and what
// its header lines may add up to.
const size_t kDefaultMaxBody = HttpRequest::kDefaultMaxResponseSize;
// 64 KiB for all header lines together.
const size_t kMaxHeader = 64 << 10;

// Keeps up to `limit` bytes; past that, stops the transfer (curl hands the
// body over already decoded, so a small compressed body cannot inflate past
// the bound either).
size_t appendBounded(std::vector<char>& target, size_t limit, bool& tooLarge, const char* data, size_t n)
{
    // Written as limit minus size so the sum cannot overflow; size never exceeds limit. With limit
    // 100, 90 held and a 20-byte chunk, 0 is returned and curl ends the transfer with a write
    // error.
    if (n > limit - target.size()) {
        tooLarge = true;
        return 0;
    }
    target.insert(target.end(), data, data + n);
    return n;
}

size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* job = static_cast<HttpClient::Job*>(userData);
    return appendBounded(job->responseData, job->maxBody, job->tooLarge, data, size * count);
}

size_t appendHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* job = static_cast<HttpClient::Job*>(userData);
    return appendBounded(job->responseHeader, kMaxHeader, job->tooLarge, data, size * count);
}

// curl_easy_perform on a multi handle of our own, shown to destroyInstance
// (through `share`) while the transfer runs, so that it can wake the wait: a
// transfer waiting on a silent server ends at once, not at curl's next
// progress call up to a second later, and a program that quits is not held up.
CURLcode performWakeable(CURL* curl, const std::atomic<bool>& quit, const std::function<void(CURLM*)>& share)
{
    // The multi handle is published through share while the transfer runs, so the destructor's
    // curl_multi_wakeup can cut the poll short.
    CURLM* multi = curl_multi_init();
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) == CURLM_OK) {
        share(multi);
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_SEND_ERROR;
                break;
            }
            if (!running) {
                int left = 0;
                const CURLMsg* message = curl_multi_info_read(multi, &left);
                // The easy handle's own result comes from the done message; no message is treated
                // as a receive error.
                result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
                break;
            }
            if (quit.load()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // Waits up to 1000 ms for socket activity or a wakeup, then checks quit again.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Unpublished before cleanup, so the destructor never wakes a freed handle.
        share(nullptr);
        curl_multi_remove_handle(multi, curl);
    }
    curl_multi_cleanup(multi);
    return result;
}

// Loopback never goes through a proxy, whatever the environment says.
std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    // Only the first of the two variables that is set and non-empty is appended.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            list += ',';
            list += value;
            break;
        }
    }
    return list;
}

void perform(HttpClient::Job& job, const std::function<void(CURLM*)>& share)
{
    CURL* curl = curl_easy_init();
    if (!curl) {
        job.error = "cannot start a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    struct curl_slist* headerList = nullptr;
    for (const std::string& header : job.headers) {
        headerList = curl_slist_append(headerList, header.c_str());
    }
    std::string noProxy = noProxyList();

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Keeps curl from using signals for timeouts, which a worker thread requires.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
#if LIBCURL_VERSION_NUM >= 0x075500
    // The protocol limits apply only with a libcurl new enough for the string options.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    // An empty string accepts every encoding curl supports and decodes the body.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &job);
    // A declared length past the bound is refused before any of it arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody));
    if (headerList) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    }
    switch (job.type) {
    case HttpRequest::Type::POST:
    case HttpRequest::Type::PUT:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        // job.body lives in the shared Job until the transfer ends. An empty body is sent as ""
        // with size 0.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
        if (job.type == HttpRequest::Type::PUT) {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        }
        break;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case HttpRequest::Type::GET:
    // An unknown type is sent as a GET.
    case HttpRequest::Type::UNKNOWN:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    }

    CURLcode result = performWakeable(curl, *job.quit, share);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.responseCode);
    // Checked first because a refused write also makes the result an error, so the size message
    // wins. Partial data is dropped, and its memory is freed by swapping.
    if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        job.succeed = false;
        job.responseCode = 0;
        job.error = "response larger than " + std::to_string(job.maxBody) + " bytes";
        std::vector<char>().swap(job.responseData);
        std::vector<char>().swap(job.responseHeader);
    } else if (result != CURLE_OK) {
        job.succeed = false;
        job.responseCode = 0;
        job.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    } else if (job.responseCode >= 400 || job.responseCode < 100) {
        job.succeed = false;
        job.error = "HTTP status " + std::to_string(job.responseCode);
    } else {
        job.succeed = true;
    }
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
}

}  // namespace

HttpClient* HttpClient::getInstance()
{
    if (!s_instance) {
        s_instance = new HttpClient();
    }
    return s_instance;
}

void HttpClient::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient()
{
    // libcurl is set up once per process, even when the client is destroyed and made again.
    std::call_once(s_curlInit, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            log("HttpClient: libcurl could not be initialised; requests will fail");
        }
    });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
        // Queues are emptied under the lock, so the worker finds no more work and nothing is
        // delivered.
        _waiting.clear();
        _finished.clear();
        if (_transfer) {
            curl_multi_wakeup(static_cast<CURLM*>(_transfer));
        }
    }
    _wakeUp.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
    // Responses never delivered give up their requests' callback targets without their callbacks
    // being called.
    for (auto& entry : _inFlight) {
        HttpResponse* response = entry.second;
        response->getHttpRequest()->releaseCallbackTarget();
        response->release();
    }
    _inFlight.clear();
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) {
        log("HttpClient: send called without a request");
        return;
    }
    auto job = std::make_shared<Job>();
    job->url = request->getUrl();
    job->type = request->getRequestType();
    if (request->getRequestDataSize() > 0) {
        job->body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    }
    job->headers = request->getHeaders();
    // The timeout settings are seconds; curl takes milliseconds.
    job->connectTimeoutMs = _timeoutForConnect * 1000L;
    job->totalTimeoutMs = _timeoutForRead * 1000L;
    job->quit = &_quit;
    // A maximum of 0 means the default bound.
    job->maxBody = request->getMaxResponseSize() ? request->getMaxResponseSize() : kDefaultMaxBody;

    // The response holds the request until delivery.
    _inFlight.emplace_back(job, new HttpResponse(request));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _waiting.push_back(job);
    }
    // The worker is started lazily by the first send.
    if (!_worker.joinable()) {
        _worker = std::thread(&HttpClient::workerLoop, this);
    }
    _wakeUp.notify_one();
}

void HttpClient::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wakeUp.wait(lock, [this] { return _quit.load() || !_waiting.empty(); });
            if (_quit) {
                return;
            }
            job = _waiting.front();
            _waiting.pop_front();
        }
        // The transfer runs outside the lock, so send and dispatchResponses are not held up by it.
        perform(*job, [this](CURLM* transfer) {
            std::lock_guard<std::mutex> lock(_mutex);
            _transfer = transfer;
        });
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // A job that finishes after shutdown is dropped; the destructor releases its response.
            if (_quit) {
                return;
            }
            _finished.push_back(job);
        }
        _answered.notify_all();
    }
}

bool HttpClient::waitForResponses(double seconds)
{
    // Every response ready and not yet delivered belongs to a request in
    // flight, so the counts match once all have arrived.
    const size_t sent = _inFlight.size();
    std::unique_lock<std::mutex> lock(_mutex);
    // Returns false on timeout. For example, with 3 sent and 2 finished, it keeps waiting.
    return _answered.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this, sent] { return _finished.size() >= sent; });
}

void HttpClient::dispatchResponses()
{
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // All finished jobs are taken under one short lock, and callbacks run without it.
        finished.swap(_finished);
    }
    for (const std::shared_ptr<Job>& job : finished) {
        // One worker takes requests in order, so they finish in order.
        if (_inFlight.empty() || _inFlight.front().first != job) {
            log("HttpClient: a response arrived out of order and was dropped");
            continue;
        }
        HttpResponse* response = _inFlight.front().second;
        _inFlight.pop_front();

        response->setSucceed(job->succeed);
        response->setResponseCode(job->responseCode);
        response->setResponseData(std::move(job->responseData));
        response->setResponseHeader(std::move(job->responseHeader));
        response->setErrorBuffer(job->error);

        HttpRequest* request = response->getHttpRequest();
        // A target with a selector takes precedence over a callback; a target without a selector
        // gets nothing.
        if (Ref* target = request->getTarget()) {
            if (SEL_HttpResponse selector = request->getSelector()) {
                (target->*selector)(this, response);
            }
        } else if (request->getCallback()) {
            // A copy: the callback may reset the request's own.
            ccHttpRequestCallback callback = request->getCallback();
            callback(this, response);
        }
        // The target is released first, then the response, which holds the request.
        request->releaseCallbackTarget();
        response->release();
    }
}

}  // namespace network
}  // namespace cocos2d
