#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// Keeps what is written to standard error aside, in memory, from its making
// until finish(): what a library prints while it is called (its own
// complaints) then comes where the program puts it, after the program's own
// line. A memory file takes whatever is written, however much: a pipe nobody
// reads meanwhile would block the writer once full. Where standard error
// cannot be kept aside, it stays as it is and nothing is kept.
class KeptStandardError {
public:
    KeptStandardError();
    // Gives standard error back, if finish() has not.
    ~KeptStandardError();
    KeptStandardError(const KeptStandardError&) = delete;
    KeptStandardError& operator=(const KeptStandardError&) = delete;

    // Gives standard error back and returns what was written to it meanwhile
    // (about `limit` bytes at most), without its last line ends; "" when
    // called again.
    std::string finish(size_t limit = 64 * 1024);

private:
    int _saved = -1;  // the program's own standard error while it is kept aside
    int _kept = -1;   // where it goes meanwhile
};

}  // namespace cocos2d
