#pragma once

#include <string>
#include <vector>

// Faults injected for tests and the headless driver.
//
// A write error: while one is set, every durable write of a file fails with
// it, as a full disk or a read-only folder would make it fail, also for root
// (whom file permissions never stop).
//
// A refused second name: ZQ_FAIL_LINKS=EPERM (or EMLINK, ENOSPC, or an errno
// number) in the environment, or setLinkError, makes every hard link the
// save makes in the data folder fail with that error, as on a file system
// without hard links (vfat, exFAT), a file at its link limit or a full
// folder. ZQ_FAIL_EXCHANGE=1, or setExchangeRefused, makes every rename that
// trades two names fail as on a file system without one (EINVAL). Each
// refusal says so in one log line, so a test can tell that it fired.
namespace cocos2d {
namespace testing {

// Every durable write fails with `error` (an errno value, e.g. ENOSPC) from
// now on; 0 lets them through again.
void setWriteError(int error);

// Called first by each durable write: true, with the usual log line for a
// write that could not be saved, when an error is set; errno is then that
// error.
bool failWriteIfInjected(const std::string& path);

// Every hard link of the save fails with `error` from now on (0: none do);
// the environment's ZQ_FAIL_LINKS until this is called.
void setLinkError(int error);
// Called before each hard link of the save: true, errno set and one log line
// naming `name` and the switch, when a link error is injected.
bool failLinkIfInjected(const std::string& name);
// Every rename that trades two names fails as unsupported from now on (or
// not); the environment's ZQ_FAIL_EXCHANGE until this is called.
void setExchangeRefused(bool refused);
// Called before each rename that trades two names: true, errno EINVAL and
// one log line, when that is refused.
bool failExchangeIfInjected(const std::string& name);

// A line for each switch set in the environment that kills the program or
// fails its system calls (ZQ_KILL_AFTER_WRITES, ZQ_KILL_AFTER_TAKE_STEPS,
// ZQ_FAIL_LINKS, ZQ_FAIL_EXCHANGE), saying what it does: a player who set
// one by mistake learns why the game dies or cannot save.
std::vector<std::string> switchesSet();

}  // namespace testing
}  // namespace cocos2d
