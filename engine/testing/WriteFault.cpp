#include "testing/WriteFault.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/ccLog.h"

namespace cocos2d {
namespace testing {

namespace {
std::atomic<int> s_writeError{0};
}

void setWriteError(int error)
{
    s_writeError = error;
}

bool failWriteIfInjected(const std::string& path)
{
    const int error = s_writeError;
    if (error == 0) {
        return false;
    }
    log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
    errno = error;
    return true;
}

}  // namespace testing
}  // namespace cocos2d
