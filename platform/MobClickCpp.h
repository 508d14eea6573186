#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "MobClickCppDelegate.h"
#include "MobClickOnlineConfigUpdateDelegate.h"

namespace umeng {

// The usage-analytics kit, as the game sees it: static operations only.
//
// On the desktop there is no analytics service; the online parameters come
// from whatever the program was pointed at with setOnlineConfigSource (a JSON
// object file, or an http(s) address serving one, as an operator's server
// would). With no source the request never finishes, as with a phone that
// cannot reach the service. Everything the game calls is recorded so tests can
// read it back.
class MobClickCpp {
public:
    // ---- what the game calls ----

    // The kit's tick: does its timed work and delivers callbacks. Main thread.
    static void update(float dt);
    // A request under way or an answer waiting for the next update().
    static bool hasWorkPending();
    static void startWithAppkey(const char* appKey, const char* channelId = nullptr);
    // Asks for the online parameters. The delegate is told once, later, from
    // inside update(), whether the request succeeded.
    static void updateOnlineConfig(MobClickOnlineConfigUpdateDelegate* delegate, void* userData = nullptr);
    static void setLogEnabled(bool enabled);
    // The parameter's text, or "" when the kit holds none for the key.
    static std::string getConfigParams(const char* key);
    // A custom event (recorded only).
    static void event(const char* eventId, const char* label = nullptr);

    // ---- what the program and the tests call ----

    // The most the parameters may take, as a file or as a reply: a few
    // kilobytes of texts are real parameters; anything far larger is not.
    static constexpr size_t kMaxParamsBytes = 256 << 10;
    // A file path, or an address starting with http:// or https://. Empty: none.
    static void setOnlineConfigSource(const std::string& fileOrUrl);
    static const std::string& onlineConfigSource();
    static bool isStarted();
    static const std::string& appKey();
    static bool isLogEnabled();
    // One line per call the game made, e.g. "startWithAppkey 0123...", "updateOnlineConfig".
    static std::vector<std::string> recordedCalls();
    static void clearRecordedCalls();
    // Forgets every parameter, source, pending request and record.
    static void resetForTesting();

    // Reads a JSON object into parameter texts: strings as they are; any
    // other value (number, boolean, object, array, null) is missing, with a
    // log line. False (with the reason in `error`) when `json` is not a JSON
    // object.
    static bool parseOnlineParams(const std::string& json, std::map<std::string, std::string>* params,
                                  std::string* error);
};

}  // namespace umeng

// The game names the kit without its namespace.
using umeng::MobClickCpp;
