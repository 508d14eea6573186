#include "MainQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Director.h"
#include "base/Scheduler.h"

namespace standin {

namespace {

struct Item {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
};

struct Queue {
    std::vector<Item> items;
    double now = 0;
    std::uint64_t nextSeq = 0;
    bool externallyDriven = false;
    int pumpToken = 0;  // scheduler target identity
};

Queue& queue()
{
    static Queue q;
    return q;
}

void ensurePump()
{
    Queue& q = queue();
    if (q.externallyDriven) return;
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (!scheduler || scheduler->isScheduled("standin-queue", &q.pumpToken)) return;
    scheduler->schedule(
        [](float dt) {
            if (!queue().externallyDriven) advanceTime(dt);
        },
        &q.pumpToken, 0.0f, false, "standin-queue");
}

}  // namespace

void runLater(float delay, std::function<void()> fn)
{
    if (!fn) return;
    Queue& q = queue();
    // Something posted with no delay still waits for the next tick.
    double due = q.now + std::max(0.0f, delay);
    q.items.push_back(Item{due, q.nextSeq++, std::move(fn)});
    ensurePump();
}

void advanceTime(float dt)
{
    Queue& q = queue();
    q.now += std::max(0.0f, dt);
    // Only what was posted before this tick and is due runs now; callbacks
    // posted from inside run at a later tick.
    std::uint64_t limit = q.nextSeq;
    for (;;) {
        auto best = q.items.end();
        for (auto it = q.items.begin(); it != q.items.end(); ++it) {
            if (it->seq >= limit || it->due > q.now + 1e-9) continue;
            if (best == q.items.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == q.items.end()) break;
        std::function<void()> fn = std::move(best->fn);
        q.items.erase(best);
        fn();
    }
}

void frameTick(float dt)
{
    Queue& q = queue();
    if (!q.externallyDriven) {
        q.externallyDriven = true;
        // The scheduler's pump stands down for good: a timer due every frame
        // would keep an idle window awake.
        if (cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler()) {
            scheduler->unschedule("standin-queue", &q.pumpToken);
        }
    }
    advanceTime(dt);
}

double timeToNextDue()
{
    const Queue& q = queue();
    if (q.items.empty()) return -1;
    double due = q.items.front().due;
    for (const Item& item : q.items) due = std::min(due, item.due);
    return std::max(0.0, due - q.now);
}

std::size_t pendingCount() { return queue().items.size(); }

double currentTime() { return queue().now; }

void resetQueue()
{
    Queue& q = queue();
    q.items.clear();
    q.now = 0;
    q.externallyDriven = false;
}

}  // namespace standin
