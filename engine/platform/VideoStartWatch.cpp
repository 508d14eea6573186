#include "platform/VideoStartWatch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "platform/ProcessSignals.h"

namespace cocos2d {

namespace {

// How often the watch looks for a quit request (a signal handler can only set
// a flag); the start itself takes a fraction of a second.
constexpr auto kLookEvery = std::chrono::milliseconds(50);

std::string formatSeconds(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

VideoStartWatch::VideoStartWatch(double answerWithin, GiveUp giveUp)
    : _answerWithin(answerWithin), _giveUp(std::move(giveUp))
{
    _thread = std::thread([this] { watch(); });
}

VideoStartWatch::~VideoStartWatch()
{
    finish();
}

void VideoStartWatch::answered()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _answered = true;
}

std::string VideoStartWatch::finish()
{
    std::string kept;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        if (_state == State::GaveUp) {
            // The watch is ending the process.
            lock.unlock();
            for (;;) {
                ::pause();
            }
        }
        if (_state == State::Watching) {
            _state = State::Finished;
            kept = _kept.finish();
        }
    }
    _changed.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
    return kept;
}

void VideoStartWatch::watch()
{
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_answerWithin));
    std::unique_lock<std::mutex> lock(_mutex);
    std::string why;
    for (;;) {
        if (_changed.wait_for(lock, kLookEvery, [this] { return _state != State::Watching; })) {
            return;
        }
        if (ProcessSignals::quitRequested()) {
            why = _answered ? "the game was asked to quit before its video started"
                            : "the game was asked to quit before the display answered";
            break;
        }
        if (!_answered && _answerWithin > 0 && std::chrono::steady_clock::now() - start >= limit) {
            why = "it does not answer: no reply within " + formatSeconds(_answerWithin) + " s";
            break;
        }
    }
    _state = State::GaveUp;
    std::string kept = _kept.finish();
    if (!kept.empty()) {
        why += "; the display's library said: " + kept;
    }
    lock.unlock();
    if (_giveUp) {
        _giveUp(why);
    }
    std::fflush(nullptr);
    // The program's own thread is inside the display's library for good;
    // nothing of the player's has been written yet.
    ::_exit(2);
}

}  // namespace cocos2d
