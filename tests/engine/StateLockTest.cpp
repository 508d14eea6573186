#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "platform/StateLock.h"

using cocos2d::Application;
using cocos2d::StateLock;

namespace {

struct SaveHookReset {
    ~SaveHookReset() { Application::setSaveAtExit(nullptr); }
};

// A save at exit from another thread runs only while the loop's thread has
// let go of the state (around its display calls), never in the middle of its
// work; the loop's own thread saves at once, holding it already; a loop that
// never lets go costs the save, with its status, not a hang.
TEST(StateLockTest, SaveAtExitRunsOnlyWhileTheLoopLetsGo)
{
    const SaveHookReset reset;
    std::atomic<bool> loopWorking{false};
    std::atomic<int> savedDuringWork{0};
    std::atomic<int> saves{0};
    Application::setSaveAtExit([&] {
        if (loopWorking.load()) ++savedDuringWork;
        ++saves;
        return 7;
    });

    // The loop's thread itself, holding the state.
    {
        const StateLock::Held held;
        EXPECT_EQ(Application::saveAtExit(), 7);
        EXPECT_TRUE(StateLock::heldHere());
    }
    EXPECT_FALSE(StateLock::heldHere());

    // A loop that works with the state, then waits in a display call.
    std::atomic<bool> done{false};
    std::thread loop([&] {
        const StateLock::Held held;
        loopWorking = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        loopWorking = false;
        {
            const StateLock::Released released;
            while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        loopWorking = true;  // back at work: no save may come now
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loopWorking = false;
    });
    while (!loopWorking.load()) std::this_thread::yield();
    EXPECT_EQ(Application::saveAtExit(), 7);
    done = true;
    loop.join();
    EXPECT_EQ(saves.load(), 2);
    EXPECT_EQ(savedDuringWork.load(), 0);

    // A loop that never lets go: no save, and the status says so.
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread stuck([&] {
        const StateLock::Held held;
        holding = true;
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (!holding.load()) std::this_thread::yield();
    EXPECT_EQ(Application::saveAtExit(), Application::kExitNotSaved);
    release = true;
    stuck.join();
    EXPECT_EQ(saves.load(), 2);
}

// Without a hook and without an application, nothing is saved and the status is 0.
TEST(StateLockTest, SaveAtExitWithoutHookEndsWithZero)
{
    Application::setSaveAtExit(nullptr);
    EXPECT_EQ(Application::saveAtExit(), 0);
}

}  // namespace
