/*
 * Shared behaviour of the offer-wall adapters: reading and checking a platform's show probability
 * from its configuration entry, and sending consumed points to the manager's store.
 */
#include "offerwall/HWAdapter.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/ccLog.h"
#include "offerwall/HelloWorldManage.h"

int HWAdapter::readProbability(const rapidjson::Value& entry)
{
    if (!entry.IsObject()) return 0;
    auto it = entry.FindMember("showProbability");
    if (it == entry.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    double d = 0;
    if (v.IsNumber()) {
        d = v.GetDouble();
    } else if (v.IsString()) {
        // Leading number of the text, as a phone's integer reading does.
        errno = 0;
        // strtoll reads only the leading integer, so "30%" gives 30 and "abc" gives 0.
        d = static_cast<double>(std::strtoll(v.GetString(), nullptr, 10));
    } else {
        return 0;
    }
    // Clamping before the int cast keeps the cast defined for NaN, infinity and huge values. Every
    // clamped result lies outside 0..100, so initialize logs it and uses 0.
    if (!std::isfinite(d)) return -1;
    if (d > 1e6) return 1000001;
    if (d < -1e6) return -1;
    return static_cast<int>(d);
}

void HWAdapter::initialize(const rapidjson::Value& entry, void*, void*)
{
    int p = readProbability(entry);
    if (p < 0 || p > 100) {
        cocos2d::log("平台随机几率配置错误，请检查");
        p = 0;
    }
    showProbability = p;
}

void HWAdapter::expenseScore(int points)
{
    if (HelloWorldManage* m = HelloWorldManage::defaultManage()) m->addScore(points);
}
