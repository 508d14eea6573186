#pragma once

#include <string>

// An injected write error for tests and the headless driver: while one is
// set, every durable write of a file fails with it, as a full disk or a
// read-only folder would make it fail, also for root (whom file permissions
// never stop).
namespace cocos2d {
namespace testing {

// Every durable write fails with `error` (an errno value, e.g. ENOSPC) from
// now on; 0 lets them through again.
void setWriteError(int error);

// Called first by each durable write: true, with the usual log line for a
// write that could not be saved, when an error is set; errno is then that
// error.
bool failWriteIfInjected(const std::string& path);

}  // namespace testing
}  // namespace cocos2d
