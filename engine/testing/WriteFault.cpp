/*
 * Holds the faults tests inject into saving: a write errno, a hard-link errno and a refusal of
 * name exchanges. The write errno is set only through setWriteError; the other two start from
 * environment variables read on first use. Each failXIfInjected call logs one line, sets errno and
 * returns true when its fault is set; otherwise it returns false and leaves errno untouched.
 * switchesSet describes in words the environment switches that are in effect, including the two
 * kill counts.
 */
#include "testing/WriteFault.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/ccLog.h"

namespace cocos2d {
namespace testing {

namespace {

// Zero means no fault; unlike the others, this one never reads the environment.
std::atomic<int> s_writeError{0};

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts the same as an unset one.
    return value && *value ? value : nullptr;
}

// An errno by its name (the few a link can fail with) or its number; 0 for
// anything else.
int errorNamed(const char* text)
{
    if (!text) {
        return 0;
    }
    static const struct {
        const char* name;
        int error;
    } kNames[] = {{"EPERM", EPERM}, {"EMLINK", EMLINK}, {"ENOSPC", ENOSPC}, {"EXDEV", EXDEV}, {"EIO", EIO}};
    for (const auto& known : kNames) {
        if (std::strcmp(text, known.name) == 0) {
            return known.error;
        }
    }
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // Only a whole decimal string from 1 to 4095 is accepted: "28" gives 28, while "28x" or "0"
    // give 0.
    return *end == '\0' && number > 0 && number < 4096 ? static_cast<int>(number) : 0;
}

std::atomic<int>& linkError()
{
    // Parsed once, on first use; setLinkError replaces the value after that.
    static std::atomic<int> error{errorNamed(environment("ZQ_FAIL_LINKS"))};
    return error;
}

std::atomic<bool>& exchangeRefused()
{
    // Any non-empty value other than "0" turns the refusal on.
    static std::atomic<bool> refused{environment("ZQ_FAIL_EXCHANGE") != nullptr &&
                                     std::strcmp(environment("ZQ_FAIL_EXCHANGE"), "0") != 0};
    return refused;
}

long killCount(const char* variable)
{
    const char* text = environment(variable);
    // Parsed the same way KillSwitch parses it, so the report and the kill point agree on N.
    return text ? std::strtol(text, nullptr, 10) : 0L;
}

}  // namespace

void setWriteError(int error)
{
    s_writeError = error;
}

bool failWriteIfInjected(const std::string& path)
{
    // Read once, so the logged message and errno name the same error even if another thread
    // changes the setting.
    const int error = s_writeError;
    if (error == 0) {
        return false;
    }
    log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
    // errno is set after logging, so the caller sees the injected value even if logging changed
    // errno.
    errno = error;
    return true;
}

void setLinkError(int error)
{
    linkError() = error;
}

bool failLinkIfInjected(const std::string& name)
{
    const int error = linkError();
    if (error == 0) {
        return false;
    }
    log("testing: a second name for \"%s\" refused (ZQ_FAIL_LINKS: %s)", escapeForLog(name).c_str(),
        std::strerror(error));
    errno = error;
    return true;
}

void setExchangeRefused(bool refused)
{
    exchangeRefused() = refused;
}

bool failExchangeIfInjected(const std::string& name)
{
    if (!exchangeRefused()) {
        return false;
    }
    log("testing: a trade of names with \"%s\" refused (ZQ_FAIL_EXCHANGE)", escapeForLog(name).c_str());
    errno = EINVAL;
    return true;
}

std::vector<std::string> switchesSet()
{
    std::vector<std::string> lines;
    // Only positive counts are reported, since only they arm a kill switch.
    if (const long n = killCount("ZQ_KILL_AFTER_WRITES"); n > 0) {
        lines.push_back("ZQ_KILL_AFTER_WRITES=" + std::to_string(n) +
                        " is set: the game kills itself (SIGKILL) at its durable write number " + std::to_string(n));
    }
    if (const long n = killCount("ZQ_KILL_AFTER_TAKE_STEPS"); n > 0) {
        lines.push_back("ZQ_KILL_AFTER_TAKE_STEPS=" + std::to_string(n) +
                        " is set: the game kills itself (SIGKILL) after step " + std::to_string(n) +
                        " of taking its data folder again");
    }
    if (const char* text = environment("ZQ_FAIL_LINKS")) {
        const int error = errorNamed(text);
        // A value errorNamed rejects is reported as ignored, with the accepted forms, instead of
        // being passed over silently.
        lines.push_back(error != 0 ? "ZQ_FAIL_LINKS is set: every hard link a save makes fails (" +
                                         std::string(std::strerror(error)) + ")"
                                   : "ZQ_FAIL_LINKS=\"" + escapeForLog(text) +
                                         "\" is ignored: it takes EPERM, EMLINK, ENOSPC, EXDEV, EIO or an errno number");
    }
    // This reads the current setting, so a call to setExchangeRefused changes what is reported.
    if (exchangeRefused()) {
        lines.push_back("ZQ_FAIL_EXCHANGE is set: every rename that trades two names fails");
    }
    return lines;
}

}  // namespace testing
}  // namespace cocos2d
