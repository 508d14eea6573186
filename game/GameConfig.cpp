/*
 * Keeps the game's shared settings in one lazily created GameConfig. Stored values (coins, tips,
 * ranking, mute, ad removal, the home-page ad flag and its version) are written to UserDefault and
 * flushed on each change, and most getters reread the store, so the field only caches the last
 * read. Review mode, region, online readiness and the ad counter live in memory for this launch
 * only. Online parameters fall back from the analytics kit to the store to a default, and the free
 * helpers turn text and sums into ints without overflow.
 */
#include "GameConfig.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PlatformUtil.h"

USING_NS_CC;

namespace {

GameConfig* s_instance = nullptr;

// These texts are what devices already hold; renaming one makes its getter return the default
// instead of the saved value.
const char* const kLeftCoinsKey = "LeftCoins_Number";
const char* const kRemoveAdKey = "RemoveAd_key";
const char* const kLoadedMainPageAdKey = "LoadedMainPageAd_key";
const char* const kMainPageAdVersionKey = "MainPageAd_Version";
const char* const kTipNumsKey = "TipNums_Number";
const char* const kRankingKey = "Ranking";
const char* const kMuteKey = "GameIsMuteState";

bool isMissing(const std::string& value)
{
    // Only these three spellings count as absent; "Null" or " " is returned as a real value.
    return value.empty() || value == "null" || value == "NULL";
}

}  // namespace

// The first call also loads ad removal and coins into the fields, and starts the launch with
// online parameters not ready and the ad counter at 0.
GameConfig* GameConfig::getInstance()
{
    if (!s_instance) {
        s_instance = new GameConfig();
        s_instance->getRemoveAd();
        s_instance->getLeftCoins();
        s_instance->setOnlineConfigReady(false);
        s_instance->setAdCounter(0);
    }
    return s_instance;
}

void GameConfig::destroyInstance()
{
    // Releases the reference held since creation and nulls the pointer, so the next getInstance
    // builds and loads a fresh object.
    CC_SAFE_RELEASE_NULL(s_instance);
}

GameConfig::~GameConfig() = default;

bool GameConfig::isInReview() { return _inReview; }
void GameConfig::setInReview(bool inReview) { _inReview = inReview; }

bool GameConfig::isMute() { return _mute; }

void GameConfig::setMute(bool mute)
{
    // An unchanged value skips the write and flush; the other setters write every time.
    if (mute == _mute) {
        return;
    }
    _mute = mute;
    UserDefault::getInstance()->setBoolForKey(kMuteKey, mute);
    UserDefault::getInstance()->flush();
}

int GameConfig::getRanking() { return _ranking; }

void GameConfig::setRanking(int ranking)
{
    _ranking = ranking;
    UserDefault::getInstance()->setIntegerForKey(kRankingKey, ranking);
    UserDefault::getInstance()->flush();
}

bool GameConfig::isOnlineConfigReady() { return _onlineConfigReady; }
void GameConfig::setOnlineConfigReady(bool ready) { _onlineConfigReady = ready; }

int GameConfig::getLeftCoins()
{
    // Rereads the store on each call, so a value written under the same key elsewhere wins over
    // the field; nothing stored gives 0.
    _leftCoins = UserDefault::getInstance()->getIntegerForKey(kLeftCoinsKey, 0);
    return _leftCoins;
}

void GameConfig::setLeftCoins(int coins)
{
    _leftCoins = coins;
    UserDefault::getInstance()->setIntegerForKey(kLeftCoinsKey, coins);
    UserDefault::getInstance()->flush();
}

int GameConfig::getAdCounter() { return _adCounter; }
void GameConfig::setAdCounter(int counter) { _adCounter = counter; }

int GameConfig::getTipNums()
{
    // A player with nothing stored starts with 1 tip.
    _tipNums = UserDefault::getInstance()->getIntegerForKey(kTipNumsKey, 1);
    return _tipNums;
}

void GameConfig::setTipNums(int tips)
{
    _tipNums = tips;
    UserDefault::getInstance()->setIntegerForKey(kTipNumsKey, tips);
    UserDefault::getInstance()->flush();
}

bool GameConfig::isInChina() { return _inChina; }
void GameConfig::setInChina(bool inChina) { _inChina = inChina; }

bool GameConfig::getRemoveAd()
{
    _removeAd = UserDefault::getInstance()->getBoolForKey(kRemoveAdKey, false);
    return _removeAd;
}

void GameConfig::setRemoveAd(bool removed)
{
    _removeAd = removed;
    UserDefault::getInstance()->setBoolForKey(kRemoveAdKey, removed);
    UserDefault::getInstance()->flush();
}

bool GameConfig::getLoadedMainPageAd()
{
    _loadedMainPageAd = UserDefault::getInstance()->getBoolForKey(kLoadedMainPageAdKey, false);
    return _loadedMainPageAd;
}

void GameConfig::setLoadedMainPageAd(bool loaded)
{
    _loadedMainPageAd = loaded;
    UserDefault::getInstance()->setBoolForKey(kLoadedMainPageAdKey, loaded);
    UserDefault::getInstance()->flush();
}

int GameConfig::getMainPageAdVersion()
{
    _mainPageAdVersion = UserDefault::getInstance()->getIntegerForKey(kMainPageAdVersionKey, 0);
    return _mainPageAdVersion;
}

void GameConfig::setMainPageAdVersion(int version)
{
    _mainPageAdVersion = version;
    UserDefault::getInstance()->setIntegerForKey(kMainPageAdVersionKey, version);
    UserDefault::getInstance()->flush();
}

void GameConfig::onOnlineConfigUpdated(bool succeeded, void* /*userData*/)
{
    // A failed update leaves the decision to PlatformUtil's start-up polls.
    if (succeeded) {
        PlatformUtil::getInstance()->checkReviewState();
    }
}

// Example: the kit gives "null" for "notice" and the store has nothing under "notice", so the
// default comes back; a null default gives "". A kit value such as "0" is used as it is.
std::string GameConfig::getOnlineParam(const char* key, const char* defaultValue)
{
    std::string value = MobClickCpp::getConfigParams(key);
    log("online param %s: %s", key, escapeForLog(value).c_str());
    if (isMissing(value)) {
        value = UserDefault::getInstance()->getStringForKey(key, "");
        if (value.empty()) {
            value = defaultValue ? defaultValue : "";
        }
    }
    // Only the text up to a stray zero byte counts.
    return std::string(value.c_str());
}

int GameConfig::getOnlineParamInt(const char* key, int defaultValue)
{
    // The default takes the same text path: with "show_ad" set nowhere this returns 20, while a
    // set value "3.9" gives 3 and "abc" gives 0.
    const std::string fallback = std::to_string(defaultValue);
    const std::string value = getOnlineParam(key, fallback.c_str());
    return clampedIntFromDecimalText(value.c_str());
}

const char* GameConfig::defaultNotice()
{
    // The first '|'-separated field is the notice version, here 0, which PlatformUtil reads as no
    // pending home-page notice.
    return "0|旋梦游戏3|旋梦3来了，不坑不快乐！|http://zivara.games.example/n";
}

void openRandomOfferWall()
{
    if (GameConfig::getInstance()->isInReview()) {
        return;
    }
    const int draw = rand();
    PlatformUtil::getInstance()->openOfferWall(draw % 2 != 0 ? 2001 : 2000);
}

int clampedIntFromDecimalText(const char* text)
{
    // A null text reads as "". Limits are compared as doubles before the cast, because converting
    // an out-of-range double to int is undefined: "1e10" and "inf" give INT_MAX, "-3.7" gives -3,
    // "nan" gives 0.
    const double value = std::atof(text ? text : "");
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);  // truncates toward zero
}

int clampedAtoi(const char* text)
{
    // strtoll itself stops at the long long limits, so a 20-digit number still ends at INT_MAX;
    // "12abc" gives 12 and "" gives 0.
    const long long value = std::strtoll(text ? text : "", nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int saturatedAdd(int a, int b)
{
    // Two ints cannot overflow a long long sum: INT_MAX + 1 gives INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) {
        return INT_MAX;
    }
    if (sum < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(sum);
}
