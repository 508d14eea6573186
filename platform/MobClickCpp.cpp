/*
 * Stands in for the analytics kit: calls are recorded as text lines in one process-wide state, and
 * online parameters are fetched from a file or an http(s) address. updateOnlineConfig starts a
 * fetch; a file is read on the next update(), and a URL answers through the HTTP client callback.
 * Either path ends in finish(), which stores the outcome, and update() then hands it once to the
 * waiting delegate. A generation counter, bumped by resetForTesting, lets answers to requests made
 * before a reset be ignored.
 */
#include "MobClickCpp.h"

#include "MobClickCppDelegate.h"

#include <rapidjson/document.h>

#include <fstream>

#include "base/JsonParse.h"
#include "base/ccLog.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace umeng {

namespace {

// Idle means no fetch; ReadFile, a file read due at the next update; InFlight, an HTTP request
// awaiting its callback; Finished, an outcome awaiting delivery.
enum class Fetch { Idle, ReadFile, InFlight, Finished };

struct KitState {
    std::string source;
    std::string appKey;
    bool started = false;
    bool logEnabled = false;
    std::map<std::string, std::string> params;
    std::vector<std::string> calls;

    // The request under way and who waits for it.
    Fetch fetch = Fetch::Idle;
    bool succeeded = false;
    // Set by updateOnlineConfig and cleared when update() delivers; a later request replaces an
    // earlier delegate that was not yet told.
    MobClickOnlineConfigUpdateDelegate* waiting = nullptr;
    void* userData = nullptr;
    // Keeps the missing-source log line to one per reset.
    bool warnedNoSource = false;
    // Bumped on reset so that an answer to an older request is dropped.
    unsigned generation = 0;
};

// The parameters are one object of texts; a little headroom over that, no more.
const unsigned kMaxParamsDepth = 8;

KitState& kit() {
    static KitState* state = new KitState();  // lives as long as the process, like the service
    return *state;
}

bool isUrl(const std::string& s) {
    return s.compare(0, 7, "http://") == 0 || s.compare(0, 8, "https://") == 0;
}

// Takes the parsed parameters (or the failure) as this request's outcome.
void finish(bool ok, std::map<std::string, std::string> params, const std::string& from) {
    KitState& k = kit();
    k.fetch = Fetch::Finished;
    k.succeeded = ok;
    // On failure the earlier parameters stay, so getConfigParams still answers from the last
    // successful fetch.
    if (ok) {
        k.params = std::move(params);
        if (k.logEnabled) {
            cocos2d::log("MobClickCpp: %zu online parameters from %s", k.params.size(),
                         cocos2d::escapeForLog(from).c_str());
        }
    }
}

void readFile() {
    const std::string path = kit().source;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        cocos2d::log("MobClickCpp: online parameters unavailable: cannot read \"%s\"",
                     cocos2d::escapeForLog(path).c_str());
        finish(false, {}, path);
        return;
    }
    // Reads one byte past the limit so that an oversized file is detected: with the 262144-byte
    // limit, a 262145-byte file fills the buffer and is refused, while a file of exactly 262144
    // bytes is kept.
    std::string text(MobClickCpp::kMaxParamsBytes + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    // gcount gives the bytes actually read, so the text shrinks to the file's size.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MobClickCpp::kMaxParamsBytes) {
        cocos2d::log("MobClickCpp: online parameters unavailable: \"%s\" is larger than %zu bytes",
                     cocos2d::escapeForLog(path).c_str(), MobClickCpp::kMaxParamsBytes);
        finish(false, {}, path);
        return;
    }
    std::map<std::string, std::string> params;
    std::string error;
    if (!MobClickCpp::parseOnlineParams(text, &params, &error)) {
        cocos2d::log("MobClickCpp: online parameters unavailable: \"%s\" %s", cocos2d::escapeForLog(path).c_str(),
                     cocos2d::escapeForLog(error).c_str());
        finish(false, {}, path);
        return;
    }
    finish(true, std::move(params), path);
}

void requestUrl() {
    KitState& k = kit();
    k.fetch = Fetch::InFlight;
    // Captured by value: the callback compares it with the current generation and drops the answer
    // if a reset happened meanwhile.
    const unsigned generation = k.generation;
    const std::string url = k.source;
    auto* request = new cocos2d::network::HttpRequest();
    request->setUrl(url);
    request->setRequestType(cocos2d::network::HttpRequest::Type::GET);
    request->setTag("online-params");
    request->setMaxResponseSize(MobClickCpp::kMaxParamsBytes);
    request->setResponseCallback([generation, url](cocos2d::network::HttpClient*,
                                                   cocos2d::network::HttpResponse* response) {
        if (generation != kit().generation) return;
        // Any transport failure or any status other than 200, including 204 or a redirect, counts
        // as failure; a null response is logged as code 0.
        if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
            const long code = response ? response->getResponseCode() : 0;
            const char* why = response ? response->getErrorBuffer() : "no response";
            cocos2d::log("MobClickCpp: online parameters unavailable: %s answered %ld %s",
                         cocos2d::escapeForLog(url).c_str(), code, cocos2d::escapeForLog(why).c_str());
            finish(false, {}, url);
            return;
        }
        const std::vector<char>& body = *response->getResponseData();
        std::map<std::string, std::string> params;
        std::string error;
        if (!MobClickCpp::parseOnlineParams(std::string(body.begin(), body.end()), &params, &error)) {
            cocos2d::log("MobClickCpp: online parameters unavailable: %s %s", cocos2d::escapeForLog(url).c_str(),
                         cocos2d::escapeForLog(error).c_str());
            finish(false, {}, url);
            return;
        }
        finish(true, std::move(params), url);
    });
    cocos2d::network::HttpClient::getInstance()->send(request);
    request->release();
}

void record(std::string line) {
    kit().calls.push_back(std::move(line));
}

}  // namespace

void MobClickCpp::update(float /*dt*/) {
    KitState& k = kit();
    // The file is read first, so a file request both finishes and is delivered within the same
    // tick.
    if (k.fetch == Fetch::ReadFile) readFile();
    if (k.fetch == Fetch::Finished && k.waiting) {
        MobClickOnlineConfigUpdateDelegate* delegate = k.waiting;
        void* userData = k.userData;
        // Cleared before the delegate runs so that the delegate may call updateOnlineConfig again;
        // clearing afterwards would wipe that new request.
        k.waiting = nullptr;
        k.userData = nullptr;
        k.fetch = Fetch::Idle;
        delegate->onOnlineConfigUpdated(k.succeeded, userData);
    }
}

bool MobClickCpp::hasWorkPending() {
    const KitState& k = kit();
    // A finished outcome with no delegate waiting is not pending work, so the tick may rest.
    return k.fetch == Fetch::ReadFile || k.fetch == Fetch::InFlight || (k.fetch == Fetch::Finished && k.waiting);
}

void MobClickCpp::startWithAppkey(const char* appKey, const char* channelId) {
    KitState& k = kit();
    k.appKey = appKey ? appKey : "";
    k.started = true;
    record("startWithAppkey " + k.appKey + (channelId ? std::string(" ") + channelId : std::string()));
}

void MobClickCpp::updateOnlineConfig(MobClickOnlineConfigUpdateDelegate* delegate, void* userData) {
    KitState& k = kit();
    record("updateOnlineConfig");
    k.waiting = delegate;
    k.userData = userData;
    // Wakes resting ticks before any early return, since the delivery needs update() to run.
    MobClickCppDelegate::wakeAll();
    if (k.fetch == Fetch::InFlight || k.fetch == Fetch::ReadFile) return;  // the answer under way serves both
    // With no source the delegate stays waiting and is never told; hasWorkPending stays false, so
    // the tick rests.
    if (k.source.empty()) {
        k.fetch = Fetch::Idle;
        if (!k.warnedNoSource) {
            k.warnedNoSource = true;
            cocos2d::log("MobClickCpp: no online parameter source; the request will not finish");
        }
        return;
    }
    if (isUrl(k.source)) {
        requestUrl();
    } else {
        k.fetch = Fetch::ReadFile;  // read at the next tick, as a real request would answer later
    }
}

void MobClickCpp::setLogEnabled(bool enabled) {
    kit().logEnabled = enabled;
    record(enabled ? "setLogEnabled true" : "setLogEnabled false");
}

std::string MobClickCpp::getConfigParams(const char* key) {
    // A null key answers "" like an unknown one.
    if (!key) return std::string();
    const auto& params = kit().params;
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

void MobClickCpp::event(const char* eventId, const char* label) {
    record(std::string("event ") + (eventId ? eventId : "") + (label ? std::string(" ") + label : std::string()));
}

void MobClickCpp::setOnlineConfigSource(const std::string& fileOrUrl) {
    kit().source = fileOrUrl;
}

const std::string& MobClickCpp::onlineConfigSource() {
    return kit().source;
}

bool MobClickCpp::isStarted() {
    return kit().started;
}

const std::string& MobClickCpp::appKey() {
    return kit().appKey;
}

bool MobClickCpp::isLogEnabled() {
    return kit().logEnabled;
}

std::vector<std::string> MobClickCpp::recordedCalls() {
    return kit().calls;
}

void MobClickCpp::clearRecordedCalls() {
    kit().calls.clear();
}

void MobClickCpp::resetForTesting() {
    KitState& k = kit();
    // The generation survives the reset, one higher, so a callback from an HTTP request made
    // before the reset is dropped.
    const unsigned generation = k.generation + 1;
    k = KitState();
    k.generation = generation;
}

bool MobClickCpp::parseOnlineParams(const std::string& json, std::map<std::string, std::string>* params,
                                    std::string* error) {
    rapidjson::Document doc;
    if (!cocos2d::parseJson(json, kMaxParamsDepth, &doc, error)) return false;
    if (!doc.IsObject()) {
        if (error) *error = "is not a JSON object";
        return false;
    }
    std::map<std::string, std::string> out;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
        const std::string key(m->name.GetString(), m->name.GetStringLength());
        const rapidjson::Value& v = m->value;
        if (!v.IsString()) {
            // Every parameter is a text; anything else is not one the game can use.
            cocos2d::log("MobClickCpp: online parameter \"%s\" is not text; taken as missing",
                         cocos2d::escapeForLog(key).c_str());
            continue;
        }
        out[key] = std::string(v.GetString(), v.GetStringLength());
    }
    // params is written only on success; for {"a":"1","b":2} it becomes {a: "1"}, with a log line
    // for b.
    if (params) *params = std::move(out);
    return true;
}

}  // namespace umeng
