#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/UserDefault.h"

using cocos2d::UserDefault;

namespace {

// A store shaped like the game's: a few dozen flags, counters and texts.
class StoreFixture {
public:
    StoreFixture()
    {
        char pattern[] = "/tmp/zq-storebench-XXXXXX";
        _dir = mkdtemp(pattern) ? pattern : "/tmp";
        UserDefault::setFilePath(_dir);
        UserDefault* store = UserDefault::getInstance();
        for (int i = 0; i < 14; ++i) {
            store->setIntegerForKey(("counter_" + std::to_string(i)).c_str(), i * 1000 - 7000);
            store->setBoolForKey(("flag_" + std::to_string(i)).c_str(), i % 2 == 0);
            store->setStringForKey(("text_" + std::to_string(i)).c_str(), "今日提示：点击屏幕 <" + std::to_string(i) + ">");
        }
        store->flush();
    }
    ~StoreFixture()
    {
        UserDefault::reset();
        UserDefault::setFilePath("");
        std::filesystem::remove_all(_dir);
    }

private:
    std::string _dir;
};

// What the game pays each time it changes a value: one write and a durable flush.
void BM_StoreWriteAndFlush(benchmark::State& state)
{
    StoreFixture fixture;
    UserDefault* store = UserDefault::getInstance();
    int coins = 0;
    for (auto _ : state) {
        store->setIntegerForKey("LeftCoins_Number", ++coins);
        benchmark::DoNotOptimize(store->flush());
    }
}
BENCHMARK(BM_StoreWriteAndFlush)->Unit(benchmark::kMicrosecond);

// The first read after start-up parses the whole file.
void BM_StoreLoad(benchmark::State& state)
{
    StoreFixture fixture;
    for (auto _ : state) {
        UserDefault::reset();
        benchmark::DoNotOptimize(UserDefault::getInstance()->getIntegerForKey("counter_3"));
    }
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
