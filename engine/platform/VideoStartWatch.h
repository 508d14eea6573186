#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/KeptStandardError.h"

namespace cocos2d {

// Watches the start of the window's video, which blocks, beyond any signal's
// reach, inside the display's library while a display takes the connection
// and never answers (a stopped X server, a stalled remote session). The
// watch gives up for the program when the display has not answered within a
// time limit, or when the program is asked to quit (SIGTERM, SIGINT, SIGHUP)
// before the start is over: it ends the process with status 2. So it belongs
// before the program has written anything.
//
// What the video start writes to standard error meanwhile (libraries that
// print their own complaints) is kept aside, to come after the program's own
// line: finish() returns it, and giving up passes it on with the reason.
class VideoStartWatch {
public:
    // Called on the watch's thread with the reason before the process ends.
    using GiveUp = std::function<void(const std::string& why)>;

    // `answerWithin`: seconds until the display's first answer (0: no limit).
    explicit VideoStartWatch(double answerWithin, GiveUp giveUp);
    ~VideoStartWatch();
    VideoStartWatch(const VideoStartWatch&) = delete;
    VideoStartWatch& operator=(const VideoStartWatch&) = delete;

    // The display has answered: the time limit no longer applies (a quit
    // still ends the start).
    void answered();
    // The start is over: stops watching and gives standard error back.
    // Returns what was written to it meanwhile.
    std::string finish();

private:
    enum class State { Watching, Finished, GaveUp };

    void watch();

    const double _answerWithin;
    const GiveUp _giveUp;
    std::mutex _mutex;
    std::condition_variable _changed;
    State _state = State::Watching;
    bool _answered = false;
    KeptStandardError _kept;  // taken back with _mutex held
    std::thread _thread;
};

}  // namespace cocos2d
