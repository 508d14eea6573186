#pragma once

namespace cocos2d {

// What the program holds (its scenes, timers and stores) belongs to the
// thread that runs the window's loop. That thread holds this lock while it
// works on that state and lets go of it only around calls into the display
// (waiting for input, presenting a frame), which a frozen display can keep
// from ever returning. Another thread that must save before the program ends
// (a quit the stuck loop cannot carry out, a lost display) takes it first, so
// it never sees the state half changed. A thread may take it again while it
// holds it. Programs that never take it (headless runs, tests) pay nothing.
class StateLock {
public:
    static void lock();
    static void unlock();
    // Takes it unless another thread keeps it for longer than `seconds`;
    // true when taken (then balanced by unlock()).
    static bool tryLockFor(double seconds);
    // Whether the calling thread holds it.
    static bool heldHere();

    // Holds it while alive.
    class Held {
    public:
        Held() { lock(); }
        ~Held() { unlock(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };

    // Lets go of it while alive, when the calling thread holds it (around a
    // call that may block in the display), and takes it back after.
    class Released {
    public:
        Released();
        ~Released();
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        int _depth = 0;
    };
};

}  // namespace cocos2d
