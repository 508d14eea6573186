/*
 * Connects the game to native services through one PlatformUtil created on first use. init hooks
 * UserDefault's save results and schedules startupTick, which decides review mode once per launch
 * through checkReviewState; that reads online parameters from GameConfig, posts "jump", and when
 * the game is released in China, startupTick starts the offer wall and a 30-second periodicCheck.
 * Most services first pass checkNetwork, which shows a toast when offline. Sharing records its id
 * so the static result callback can reward whichever level or game-over hook is registered.
 */
#include "PlatformUtil.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Bridge.h"
#include "GameConfig.h"
#include "network/WebAddress.h"
#include "platform/DataFolder.h"
#include "ShareKit.h"
#include "splitString.h"

USING_NS_CC;

const char* const PlatformUtil::kAppKey = "5a0e6435bee4d84182bd5fb6";
const char* const PlatformUtil::kNoNetworkToast = "您的网络好像挂了，弄好了再试";
const char* const PlatformUtil::kSaveFailedToast = "进度保存失败，请检查磁盘空间";
const char* const PlatformUtil::kFolderUnavailableToast = "进度保存失败，数据文件夹被占用或不可用";

namespace {

PlatformUtil* s_instance = nullptr;

// Six polls, a second apart; without the online parameters the one that
// lands in this window decides.
const float kPollInterval = 1.0f;
// With 5 repeats the scheduler calls startupTick six times, about 1 s to 6 s in; only the poll
// near 5 s falls inside 4.5 to 5.5.
const unsigned int kPollRepeats = 5;
const float kWindowStart = 4.5f;
const float kWindowEnd = 5.5f;
const float kPeriodicInterval = 30.0f;

// Pieces of the release token; the operator sets the same text in "ReviewSwitch".
const char* const kTokenStore = "AppStore";
// releaseToken joins these pieces with underscores; changing any one changes the text the operator
// must place in "ReviewSwitch".
const int kTokenNumber = 1001;
const char* const kTokenState = "open";

const char* const kMakerSite = "http://zivara.games.example/";
const char* const kQQAppId = "1104870321";
const char* const kQQAppKey = "Zq1Ey1EaD4pIy1Eo";
const char* const kWechatAppId = "wx3f8a2c9d1e7b5a60";

const int kHelpShareId = 30031;

// onShareResult gets no id of its own and reads this, so a newer share overwrites it before an
// older result arrives.
int s_lastShareId = 0;

// Not retained; these pointers are only compared and tested, while the stored functions do the
// rewarding.
Ref* s_levelOnScreen = nullptr;
std::function<void()> s_revealHint;
Ref* s_gameOverOnScreen = nullptr;
std::function<void()> s_restartLevel;

}  // namespace

PlatformUtil* PlatformUtil::getInstance()
{
    if (!s_instance) {
        s_instance = new PlatformUtil();
        if (!s_instance->init()) {
            delete s_instance;
            s_instance = nullptr;
        }
    }
    return s_instance;
}

void PlatformUtil::destroyInstance()
{
    // The observer is dropped first so a save during teardown cannot reach a released object, and
    // unscheduling stops the scheduler calling it.
    UserDefault::setSaveObserver(nullptr);
    if (s_instance) {
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(s_instance);
        s_instance->release();
        s_instance = nullptr;
    }
    s_lastShareId = 0;
}

PlatformUtil::~PlatformUtil() = default;

bool PlatformUtil::init()
{
    _decided = false;
    // The observer goes through s_instance, which getInstance sets before calling init, and does
    // nothing once the instance is gone.
    UserDefault::setSaveObserver([](bool saved) {
        if (s_instance) {
            s_instance->noteSave(s_instance->_storeUnsaved, saved);
        }
    });
    Director::getInstance()->getScheduler()->schedule(
        schedule_selector(PlatformUtil::startupTick), this, kPollInterval, kPollRepeats, 0.0f, false);
    return true;
}

// With online parameters ready, the first undecided poll decides, and only that branch can start
// the offer wall and periodicCheck; once the window has decided, later readiness changes nothing.
// Example with 1 s frames: elapsed 5.0 on the fifth poll decides; if a 2 s stall lifts the fifth
// poll to 6.0, the sixth, at 7.0, decides instead.
void PlatformUtil::startupTick(float dt)
{
    _elapsed += dt;
    ++_pollRuns;
    GameConfig* config = GameConfig::getInstance();
    if (config->isOnlineConfigReady()) {
        if (_decided) {
            return;
        }
        checkReviewState();
        if (!config->isInReview() && config->isInChina()) {
            nativeInitOfferWall();
            Director::getInstance()->getScheduler()->schedule(
                schedule_selector(PlatformUtil::periodicCheck), this, kPeriodicInterval, false);
            _periodicCheckRunning = true;
        }
        _decided = true;
        return;
    }
    if (_decided) {
        return;
    }
    // Stalled frames can carry every poll past the window; the last poll then
    // decides as the window would, so the loading screen always moves on.
    const bool lastPoll = _pollRuns >= static_cast<int>(kPollRepeats) + 1;
    if ((_elapsed >= kWindowStart && _elapsed <= kWindowEnd) || lastPoll) {
        _decided = true;
        checkReviewState();
    }
}

std::string PlatformUtil::releaseToken()
{
    char token[64];
    std::snprintf(token, sizeof token, "%s_%d_%s", kTokenStore, kTokenNumber, kTokenState);
    return token;
}

// Reads the parameters afresh and posts "jump" on every call, so it can run from both
// GameConfig::onOnlineConfigUpdated and startupTick in one launch.
void PlatformUtil::checkReviewState()
{
    GameConfig* config = GameConfig::getInstance();
    const std::string switchText = config->getOnlineParam("ReviewSwitch", "");
    const std::string token = releaseToken();

    const std::string noticeText = config->getOnlineParam("notice", GameConfig::defaultNotice());
    const std::vector<std::string> fields = splitString(noticeText, '|');
    const int stored = config->getMainPageAdVersion();
    // Example: stored 2 and online 3 set the pending flag; online 0, from the default notice or an
    // unreadable first field, clears it whatever is stored; the stored version is not changed
    // here.
    const int online = fields.empty() ? 0 : clampedAtoi(fields[0].c_str());
    log("本地存储版本号为--%d   在线版本号为%d", stored, online);
    if (stored < online) {
        config->setLoadedMainPageAd(true);
    }
    if (online == 0) {
        config->setLoadedMainPageAd(false);
    }

    // Released only when the token appears anywhere in the switch text; an unset switch or no
    // network keeps review mode.
    config->setInReview(switchText.find(token) == std::string::npos);
    if (!nativeIsNetworkAvailable()) {
        config->setInReview(true);
    }
    log("InReview配置:%s，当前状态：%s，是否处于审核状态:%s", escapeForLog(switchText).c_str(), token.c_str(),
        config->isInReview() ? "true" : "false");

    __NotificationCenter::getInstance()->postNotification("jump");
}

void PlatformUtil::periodicCheck(float /*dt*/)
{
    GameConfig* config = GameConfig::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // Summed in 64 bits so three large ints cannot overflow; from 200 on, each tick sets ad
    // removal and closes the banner again.
    const int64_t sum = static_cast<int64_t>(config->getLeftCoins()) +
                        store->getIntegerForKey("boyScore", 0) + store->getIntegerForKey("girlScore", 0);
    if (sum > 199) {
        log("%d + %d = %d ", config->getLeftCoins(), store->getIntegerForKey("boyScore", 0),
            store->getIntegerForKey("girlScore", 0));
        config->setRemoveAd(true);
        nativeCloseBanner();
    }
    nativeSyncOfferWallPoints();
}

void PlatformUtil::addCoins(int amount)
{
    GameConfig* config = GameConfig::getInstance();
    // A balance of 10 and an amount of -15 gives -5: only int's limits hold the sum, not zero.
    const int balance = saturatedAdd(config->getLeftCoins(), amount);
    config->setLeftCoins(balance);
    log("%d", balance);
}

bool PlatformUtil::checkNetwork()
{
    if (nativeIsNetworkAvailable()) {
        return true;
    }
    nativeShowToast(kNoNetworkToast);
    return false;
}

std::string PlatformUtil::getShareImage(int shareId)
{
    switch (shareId) {
    case 30031:
    case 30032:
    case 30061:
        return "72.png";
    case 30041:
    case 30042:
    case 30051:
    case 30052:
        return "shareImg.png";
    case 30062:
    case 30063:
        return "512.png";
    default:
        return "";
    }
}

int PlatformUtil::getSharePlatform(int shareId)
{
    // Unknown ids fall to Sina Weibo, as do 30051, 30052 and 30063.
    switch (shareId) {
    case 30031:
    case 30032:
    case 30061:
        return ShareKit::WECHAT_MOMENTS;
    case 30041:
    case 30042:
    case 30062:
        return ShareKit::QZONE;
    default:
        return ShareKit::SINA_WEIBO;
    }
}

int PlatformUtil::getLastShareId()
{
    return s_lastShareId;
}

void PlatformUtil::share(int shareId, const std::string& text, std::string* imageName)
{
    if (!checkNetwork()) {
        return;
    }
    // Recorded only after the network check, so an offline attempt leaves the previous id in
    // place.
    s_lastShareId = shareId;
    ShareKit* kit = ShareKit::getInstance(kAppKey);
    const std::string link = GameConfig::getInstance()->getOnlineParam("shareUrl", kMakerSite);
    kit->setTargetUrl(link.c_str());
    kit->setQQAppIdAndAppKey(kQQAppId, kQQAppKey);
    kit->setWechatAppId(kWechatAppId);
    kit->setLogEnabled(true);
    kit->setPlatforms({ShareKit::SINA_WEIBO, ShareKit::QQ, ShareKit::QZONE, ShareKit::WECHAT_SESSION,
                       ShareKit::WECHAT_MOMENTS});
    const std::string image = getShareImage(shareId);
    if (imageName) {
        *imageName = image;
    }
    kit->directShare(getSharePlatform(shareId), text.c_str(), image.c_str(), &PlatformUtil::onShareResult);
}

void PlatformUtil::onShareResult(int /*platform*/, int stCode, const std::string& /*message*/)
{
    // Only status 200 counts, and only the help share rewards; with both hooks set, the level's
    // hint wins over the restart.
    if (stCode != 200) {
        log("分享失败");
        return;
    }
    if (s_lastShareId != kHelpShareId) {
        return;
    }
    log("分享成功");
    // Copies, so that a reward which changes the scene cannot pull the hook
    // out from under its own call.
    if (s_levelOnScreen && s_revealHint) {
        std::function<void()> reveal = s_revealHint;
        reveal();
    } else if (s_gameOverOnScreen && s_restartLevel) {
        std::function<void()> restart = s_restartLevel;
        restart();
    }
}

void PlatformUtil::showInterstitial()
{
    GameConfig* config = GameConfig::getInstance();
    // Example with a limit of 20: calls 1 to 19 only count, the 20th resets to 0 and shows the ad;
    // a limit of 0 or less shows it every call. The limit is read afresh each time.
    config->setAdCounter(config->getAdCounter() + 1);
    const int limit = config->getOnlineParamInt("show_ad", 20);
    if (config->getAdCounter() >= limit) {
        config->setAdCounter(0);
        log("si le %d ", config->getAdCounter());
        nativeShowInterstitial();
    } else {
        log("si le %d ", config->getAdCounter());
    }
}

void PlatformUtil::rateApp()
{
    if (checkNetwork()) {
        nativeOpenRatingPage();
    }
}

void PlatformUtil::openUrl(const char* url)
{
    if (!checkNetwork()) {
        return;
    }
    if (!url || !network::isWebAddress(url)) {
        log("PlatformUtil: not opening \"%s\": not an http(s) address", escapeForLog(url ? url : "").c_str());
        return;
    }
    nativeOpenUrl(url);
}

void PlatformUtil::openOfferWall(int code)
{
    if (!checkNetwork()) {
        return;
    }
    // Codes outside 2000 to 2004 do nothing, though an offline toast still comes first.
    switch (code) {
    case 2000: nativeOpenOfferWall2000(); break;
    case 2001: nativeOpenOfferWall2001(); break;
    case 2002: nativeOpenOfferWall2002(); break;
    case 2003: nativeOpenOfferWall2003(); break;
    case 2004: nativeOpenOfferWall2004(); break;
    default: break;
    }
}

void PlatformUtil::showMoreGames()
{
    if (!checkNetwork()) {
        return;
    }
    const std::string url = GameConfig::getInstance()->getOnlineParam("more_game", kMakerSite);
    if (!network::isWebAddress(url)) {
        log("PlatformUtil: not opening more games \"%s\": not an http(s) address", escapeForLog(url).c_str());
        return;
    }
    nativeOpenWebUrl(url.c_str());
}

void PlatformUtil::openCaptureApp() { nativeOpenCaptureApp(); }
void PlatformUtil::showFeedback() { nativeShowFeedback(); }
void PlatformUtil::showBanner() { nativeShowBanner(); }
void PlatformUtil::refreshBanner() { nativeRefreshBanner(); }

void PlatformUtil::stopAnimation() { Director::getInstance()->stopAnimation(); }
void PlatformUtil::startAnimation() { Director::getInstance()->startAnimation(); }
void PlatformUtil::pauseGame() { Director::getInstance()->pause(); }
void PlatformUtil::resumeGame() { Director::getInstance()->resume(); }
void PlatformUtil::onOverlayWillAppear() {}
void PlatformUtil::onBannerAvailable(bool /*available*/) {}
void PlatformUtil::onBannerCloseClicked() {}

void PlatformUtil::onSettingsSaved(bool saved)
{
    noteSave(_settingsUnsaved, saved);
}

void PlatformUtil::noteSave(bool& unsaved, bool saved)
{
    // Example: the store fails and the toast shows; the settings then fail with no second toast;
    // the store saves but the settings flag still blocks it; once the settings save too, the next
    // failure shows the toast again.
    unsaved = !saved;
    if (!saved && !_saveFailureShown) {
        _saveFailureShown = true;
        log("PlatformUtil: progress could not be saved; the player is told once until it is saved again");
        // No full disk when another game holds the data folder, or something
        // else stands at its path: the player is told what to look at.
        nativeShowToast(DataFolder::unavailableReason().empty() ? kSaveFailedToast : kFolderUnavailableToast);
    }
    if (!_storeUnsaved && !_settingsUnsaved) {
        _saveFailureShown = false;
    }
}

void PlatformUtil::setLevelOnScreen(Ref* level, std::function<void()> revealHint)
{
    s_levelOnScreen = level;
    // A null owner also drops the function, so no hook remains without a level.
    s_revealHint = level ? std::move(revealHint) : nullptr;
}

void PlatformUtil::clearLevelOnScreen(Ref* level)
{
    // A mismatched owner changes nothing, so a level leaving after its successor registered cannot
    // remove the successor's hook.
    if (s_levelOnScreen == level) {
        s_levelOnScreen = nullptr;
        s_revealHint = nullptr;
    }
}

void PlatformUtil::setGameOverOnScreen(Ref* gameOver, std::function<void()> restartLevel)
{
    s_gameOverOnScreen = gameOver;
    s_restartLevel = gameOver ? std::move(restartLevel) : nullptr;
}

void PlatformUtil::clearGameOverOnScreen(Ref* gameOver)
{
    if (s_gameOverOnScreen == gameOver) {
        s_gameOverOnScreen = nullptr;
        s_restartLevel = nullptr;
    }
}
