#pragma once

#include <string>

#include "cocos2d.h"
#include "MobClickCpp.h"

// Settings and state shared across the game: the stored values (coins, ad
// removal, home-page notice), this launch's flags (review mode, region
// answered, online parameters ready) and the online-parameter lookup.
// One instance, created on first use and kept for the life of the process.
class GameConfig : public cocos2d::Ref, public umeng::MobClickOnlineConfigUpdateDelegate {
public:
    static GameConfig* getInstance();
    // Forgets the instance so that the next getInstance starts afresh, as a
    // new launch would. For tests only.
    static void destroyInstance();

    virtual ~GameConfig();

    virtual bool isInReview();
    virtual void setInReview(bool inReview);
    virtual bool isMute();
    virtual void setMute(bool mute);
    virtual int getRanking();
    virtual void setRanking(int ranking);
    virtual bool isOnlineConfigReady();
    virtual void setOnlineConfigReady(bool ready);
    virtual int getLeftCoins();
    virtual void setLeftCoins(int coins);
    virtual int getAdCounter();
    virtual void setAdCounter(int counter);
    virtual int getTipNums();
    virtual void setTipNums(int tips);
    virtual bool isInChina();
    virtual void setInChina(bool inChina);
    virtual bool getRemoveAd();
    virtual void setRemoveAd(bool removed);
    virtual bool getLoadedMainPageAd();
    virtual void setLoadedMainPageAd(bool loaded);
    virtual int getMainPageAdVersion();
    virtual void setMainPageAdVersion(int version);

    void onOnlineConfigUpdated(bool succeeded, void* userData) override;

    // An online parameter: the analytics kit's value; when that is empty,
    // "null" or "NULL", the store's string under the same key; when that is
    // empty too, `defaultValue`.
    std::string getOnlineParam(const char* key, const char* defaultValue);
    // The same, read as a number: leading decimal value, fraction dropped,
    // 0 when the text holds no number, clamped to the range of int.
    int getOnlineParamInt(const char* key, int defaultValue);

    // The home-page notice served when the operator has none: version 0.
    static const char* defaultNotice();

private:
    GameConfig() = default;

    bool _inReview = false;
    bool _mute = false;
    int _ranking = 0;
    bool _onlineConfigReady = false;
    int _leftCoins = 0;
    int _adCounter = 0;
    int _tipNums = 0;
    bool _inChina = false;
    bool _removeAd = false;
    bool _loadedMainPageAd = false;
    int _mainPageAdVersion = 0;
};

// Opens the offer wall under one of its two codes, picked at random; nothing
// in review mode.
void openRandomOfferWall();

// Converts the leading decimal number of `text` as atof does, dropping the
// fraction and clamping to the range of int (NaN and no number give 0).
int clampedIntFromDecimalText(const char* text);
// Reads the leading integer of `text` as atoi does, clamped to the range of
// int instead of overflowing.
int clampedAtoi(const char* text);
// a + b, held at the limits of int instead of overflowing (coins, scores).
int saturatedAdd(int a, int b);
