/*
 * Serves as the game's native side, as one instance made on first use by shareApplication. It
 * opens web addresses, web pages, the in-app store sheet and the capture app. It also queues
 * toasts one at a time, asks once for a rating, runs banner and interstitial ads, wires two push
 * services and schedules local coin notifications. Offer-wall points become coins through a credit
 * of three saves: synAlPs writes the coins with a record to the game's store, then
 * settleWallCredit takes the points out of the native settings and drops the record. A pending
 * record is finished before any new credit starts, so a stop between saves never counts points
 * twice.
 */
#include "zuzided.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "AdPushStandIns.h"
#include "Bridge.h"
#include "GameConfig.h"
#include "LaunchOptions.h"
#include "MainQueue.h"
#include "NativeRandom.h"
#include "SecondPushService.h"
#include "DeviceInfo.h"
#include "FeedbackForm.h"
#include "OverlayHost.h"
#include "Pasteboard.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "SocialUtils.h"
#include "StoreSheet.h"
#include "ToastPackage.h"
#include "UrlOpener.h"
#include "base/ccLog.h"
#include "network/WebAddress.h"
#include "offerwall/HelloWorldManage.h"
#include "platform/UserDefault.h"

// The game's own store page. Opening its sheet stamps kOutSideTime, and directComment sends
// players there.
const char* const zuzided::kProductStoreId = "900000017";
const char* const zuzided::kCaptureStoreId = "900000042";
// The same scheme both tests whether the capture app is installed and launches it.
const char* const zuzided::kCaptureScheme = "BrackenfoldCapture://";
const char* const zuzided::kCaptureAppKey = "5f5f755d0d70adfc19292e15";
const char* const zuzided::kProductName = "ZivaraQuiz";
const char* const zuzided::kFirstPushAppId = "100900000017";

namespace {
const char* const kOutSideTime = "OutSideTime";
const char* const kShowGoodAlert = "ShowGoodAlert";
const char* const kVideoPage = "http://zivara.games.example/video";
const char* const kTrackingHost = "track.zivara.games.example";
// Only its address is used: it becomes rootWindow when none was set, which satisfies the manager's
// non-null window check.
int g_window = 0;  // the desktop's game window
// An offer-wall credit under way, in the game's store: its number and points.
const char* const kCreditNumberKey = "HWCreditNumber";
const char* const kCreditPointsKey = "HWCreditPoints";
// In the native settings: the number of the last credit whose points are out.
const char* const kSettledCreditKey = "HWSettledCredit";

// The aggregator's application keys, one for tablets and one for phones.
const char* const kAggregatorTabletKey = "7c3e9a1f5b2d48e6a0c4f8b1d3e5a7c9";
const char* const kAggregatorPhoneKey = "2b8d4f6a0c1e3a5b7d9f1c3e5a7b9d0f";
// Banner heights of the aggregator, in points.
const float kPhoneBannerHeight = 50;
const float kTabletBannerHeight = 90;
// Marks the coin notifications the game schedules itself.
const char* const kNotificationOrigin = "bracken";

bool adsRemoved() { return GameConfig::getInstance()->getRemoveAd(); }

// The number of the last credit the native settings have settled; one out of
// range (a file edited by hand) counts as none.
int settledCredit()
{
    // Negative values and INT_MAX both read as 0. Ruling out INT_MAX keeps settledCredit() + 1 in
    // synAlPs from overflowing.
    const int settled = PlatformDefaults::getInstance()->getInteger(kSettledCreditKey, 0);
    return settled >= 0 && settled < INT_MAX ? settled : 0;
}

// Points become coins exactly once, wherever the program stops. A credit is
// three saves: the game's store takes the coins together with a record of
// the credit (its number and points); the native settings take the points
// out together with that number as the last one settled; the store drops the
// record. A check that finds a record finishes that credit first (takes the
// points out if the settings have not settled it, then drops the record),
// and a new credit starts only once the settings are saved whole.
bool settleWallCredit()
{
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    const int number = store->getIntegerForKey(kCreditNumberKey, 0);
    // A missing or non-positive number means no credit is under way.
    if (number < 1) return true;
    PlatformDefaults* settings = PlatformDefaults::getInstance();
    // A settled number at or above this credit's number means the points have already left the
    // settings; only the record is left to drop.
    if (settledCredit() < number) {
        // The recorded points and the remaining balance are both floored at 0 in long long, so a
        // balance of 30 with 50 recorded points leaves 0, never a negative balance.
        const long long points = std::max(0, store->getIntegerForKey(kCreditPointsKey, 0));
        const long long left = std::max(0LL, settings->getInteger(HelloWorldManage::kScoreKey, 0) - points);
        const int leftPoints = static_cast<int>(left);
        // The balance and the settled number go in one write so they cannot disagree. On failure
        // the record stays and synAlPs starts no new credit.
        if (!settings->setIntegers({{HelloWorldManage::kScoreKey, leftPoints}, {kSettledCreditKey, number}})) {
            cocos2d::log("offer wall: credit %d is not settled yet; no new credit before it is", number);
            return false;
        }
    }
    // The record is dropped only once the settings show the credit settled. A stop before this
    // point finishes the credit on the next check without taking the points again.
    store->deleteValueForKey(kCreditNumberKey);
    store->deleteValueForKey(kCreditPointsKey);
    // Should this fail, the record stays and the next check drops it again.
    store->flush();
    return true;
}
}  // namespace

zuzided* zuzided::shareApplication()
{
    static std::once_flag once;
    static zuzided* instance = nullptr;
    // call_once creates the instance exactly once, even with concurrent first calls; it is never
    // deleted here.
    std::call_once(once, [] { instance = new zuzided(); });
    return instance;
}

zuzided::zuzided() {}

double zuzided::now() const
{
    // A clock set in m_clock replaces wall time, counted in seconds since the epoch.
    if (m_clock) return m_clock();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void* zuzided::presenter()
{
    return showViewController ? showViewController : SocialUtils::shareInstance()->getCurrentRootViewController();
}

bool zuzided::networkTest()
{
    SocialUtils* su = SocialUtils::shareInstance();
    if (su->isNetworkAvaliable()) return true;
    // Shows the no-network alert itself, so callers only need to stop when this returns false.
    su->callNoNetWorkAlertView();
    return false;
}

void zuzided::resetForTests()
{
    messageArray.reset();
    m_webPage.reset();
    if (m_storeSheet) m_storeSheet->dismiss();
    m_storeSheet.reset();
    // Only this pointer is forgotten. The manager's own singleton lives on, so initAls gets the
    // same manager back unless HelloWorldManage::destroyInstance is also called.
    hwManager = nullptr;
    m_clock = nullptr;
    m_interstitialRequests = 0;
    if (m_alert) standin::OverlayHost::getInstance()->hide(m_alert);
    m_alert = 0;
    adView.reset();
    rootLauchOption = nullptr;
    showViewController = nullptr;
    m_bannerClicked = false;
    m_bannerCentre[0] = m_bannerCentre[1] = 0;
    SocialUtils::shareInstance()->resetAds();
    standin::resetAdAndPushStandIns();
}

// --- feedback, addresses, web pages ---

void zuzided::showFeedBack() { FeedbackForm::show(PlatformUtil::kAppKey); }

void zuzided::openUrl(const std::string& url)
{
    // The network check comes first, so an offline player sees the alert even for an address that
    // would be refused.
    if (!networkTest()) return;
    // Addresses come from online parameters and pushes: only web pages leave.
    if (!cocos2d::network::isWebAddress(url)) {
        cocos2d::log("openUrl: not a web address, not opened: '%s'", cocos2d::escapeForLog(url).c_str());
        return;
    }
    UrlOpener::open(url);
}

void zuzided::openWebUrl(const std::string& url)
{
    if (!networkTest()) return;
    if (!cocos2d::network::isWebAddress(url)) {
        cocos2d::log("openWebUrl: not a web address, not shown: '%s'", cocos2d::escapeForLog(url).c_str());
        return;
    }
    if (m_webPage && m_webPage->isPresented()) {
        // One page at a time: a second would leave the game paused under the first.
        cocos2d::log("openWebUrl: a page is already open, '%s' not shown", cocos2d::escapeForLog(url).c_str());
        return;
    }
    std::shared_ptr<WebViewController> page = WebViewController::create();
    page->openUrl = url;
    // The page keeps this object as a raw delegate; webOnExit drops m_webPage once the page's back
    // button has closed it.
    page->delegate = this;
    m_webPage = page;
    // The first present loads the view, which calls webOnEnter, and through it
    // nativeOnWebViewEnter, before the page shows.
    page->present();
}

void zuzided::webOnEnter() { nativeOnWebViewEnter(); }

void zuzided::webOnExit()
{
    nativeOnWebViewExit();
    // Releasing the page here is possible because closeView holds its own shared pointer until it
    // returns.
    m_webPage.reset();
}

// --- store sheet and the capture app ---

void zuzided::openAppStoreInAppByID(const std::string& storeId)
{
    if (m_storeSheet && m_storeSheet->isPresented()) {
        cocos2d::log("store sheet already open, %s not shown", storeId.c_str());
        return;
    }
    std::shared_ptr<StoreSheet> sheet = StoreSheet::create();
    m_storeSheet = sheet;
    std::weak_ptr<StoreSheet> weak = sheet;
    // The callback holds the sheet weakly, so a sheet released before its product loads is ignored
    // when the answer comes.
    sheet->loadProduct(storeId, [this, weak, storeId](const std::string& error) {
        std::shared_ptr<StoreSheet> s = weak.lock();
        if (!s) return;
        if (!error.empty()) {
            cocos2d::log("---------%s", cocos2d::escapeForLog(error).c_str());
            // Cleared only if this sheet is still the current one, so a failure of an older sheet
            // does not drop a newer one.
            if (m_storeSheet == s) m_storeSheet.reset();
            return;
        }
        nativeOnOverlayWillAppear();
        s->present([this] { productViewControllerDidFinish(); });
        // Only the game's own store page starts the outside-time clock that
        // productViewControllerDidFinish reads.
        if (storeId == kProductStoreId) PlatformDefaults::getInstance()->setDate(kOutSideTime, now());
    });
}

void zuzided::productViewControllerDidFinish()
{
    if (m_storeSheet) m_storeSheet->dismiss();
    m_storeSheet.reset();
    PlatformDefaults* d = PlatformDefaults::getInstance();
    // Both times are floored to whole seconds. For example, stamped at 1000.4 and closed at 1021.9
    // gives 1021 - 1000 = 21 > 20, so the rating prompt is marked done. With no stamp, the default
    // 0 makes the gap large and the flag is set too.
    long long current = static_cast<long long>(std::floor(now()));
    long long outside = static_cast<long long>(std::floor(d->getDate(kOutSideTime, 0)));
    if (current - outside > 20) d->setBool(kShowGoodAlert, true);
    nativeOnStorePageClosed();
}

void zuzided::toGameCapture(const std::string& storeId)
{
    SocialUtils* su = SocialUtils::shareInstance();
    std::string storePage = su->convertAppleID(storeId);
    cocos2d::log("%s", storePage.c_str());
    // With the capture app installed, its key and the product name are put on the pasteboard
    // before the app opens, and no network is needed.
    if (UrlOpener::canOpen(kCaptureScheme)) {
        Pasteboard::setStrings({kCaptureAppKey, kProductName});
        UrlOpener::open(kCaptureScheme);
        return;
    }
    if (!networkTest()) return;
    // From system version 6 the store opens as an in-app sheet; before that, the converted
    // store-page address opens outside the game.
    if (DeviceInfo::systemVersionNumber() >= 6.0f)
        openAppStoreInAppByID(storeId);
    else
        UrlOpener::open(storePage);
}

// --- toasts, one after another ---

void zuzided::showToast(const std::string& message)
{
    if (messageArray) {
        messageArray->push_back(message);
        // More than one queued message means a toast is already on screen, so this one waits for
        // toastDidRemoved.
        if (messageArray->size() > 1) return;
    } else {
        messageArray.reset(new std::deque<std::string>{message});
    }
    showHeadToast();
}

void zuzided::showHeadToast()
{
    // Requires at least one queued message. The removal callback chains on to the next message.
    ToastPackage::show(messageArray->front(), ToastPackage::GRAVITY_BOTTOM, [this] { toastDidRemoved(); });
}

void zuzided::toastDidRemoved()
{
    // A removal with an empty or missing queue is ignored.
    if (!messageArray || messageArray->empty()) return;
    messageArray->pop_front();
    if (!messageArray->empty()) showHeadToast();
}

// --- offer wall ---

void zuzided::initAls()
{
    if (!rootWindow) rootWindow = &g_window;
    // With reviewFlag false, the first call starts loading the configuration at once; later calls
    // return the same manager whatever is passed.
    hwManager = HelloWorldManage::defaultManage(false, rootWindow, presenter());
}

int zuzided::synAlPs()
{
    PlatformDefaults* settings = PlatformDefaults::getInstance();
    // Also the native settings' chance to write what an earlier write could
    // not; a credit needs them saved whole.
    if (!settings->flush() || !settleWallCredit()) {
        // With unsaved settings or an unfinished credit, no new credit starts. The stored balance
        // is reported instead (0 without a manager), and the points wait.
        return hwManager ? settings->getInteger(HelloWorldManage::kScoreKey, 0) : 0;
    }
    if (!hwManager) return 0;
    // queryScore asks the adapters to refresh and returns what is already stored; points from this
    // refresh arrive for a later call.
    const int points = hwManager->queryScore();
    // Only a positive balance is credited; zero or less is returned as it is.
    if (points < 1) return points;
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    GameConfig* config = GameConfig::getInstance();
    const int before = config->getLeftCoins();
    // The coins and the record of their credit: one save.
    store->beginBatch();
    // Credit numbers climb by one from the last settled number: settled 4 gives credit 5, and
    // settleWallCredit later writes 5 as settled.
    store->setIntegerForKey(kCreditNumberKey, settledCredit() + 1);
    store->setIntegerForKey(kCreditPointsKey, points);
    PlatformUtil::getInstance()->addCoins(points);
    // endBatch reports whether the batch reached disk. On failure, the coins and the record are
    // rolled back in a second batch.
    if (!store->endBatch()) {
        // Not on disk: the points stay stored for a later check, and the
        // credit is taken back, its record with it, so that check does not
        // count them twice.
        store->beginBatch();
        store->deleteValueForKey(kCreditNumberKey);
        store->deleteValueForKey(kCreditPointsKey);
        // Restores the coin count read before addCoins, undoing this credit's coins.
        config->setLeftCoins(before);
        store->endBatch();
        cocos2d::log("offer wall: the coins could not be saved; %d points kept for the next check", points);
        return points;
    }
    // The coins are the player's now; what follows only finishes the credit.
    settleWallCredit();
    // The settling result is not checked, because a failure leaves the record for the next synAlPs
    // to finish first. Returns 0 because every point is now coins.
    return 0;
}

void zuzided::openAWAl()
{
    // The wall manager is made on first use.
    if (!hwManager) initAls();
    hwManager->show("An");
}

void zuzided::openALDM()
{
    if (!hwManager) initAls();
    hwManager->show("ALDM");
}

// --- rating prompt ---

void zuzided::requestComment(const std::string& message)
{
    // Any stored value under kShowGoodAlert, even false, silences the prompt for good.
    if (PlatformDefaults::getInstance()->hasKey(kShowGoodAlert)) return;
    // Only one prompt is shown at a time.
    if (m_alert) return;
    standin::Overlay o;
    o.kind = "alert";
    o.texts = {"温馨提示", message};
    // Index 1 is the only button that leads on to the store; index 0 just closes the alert.
    o.buttons = {{"残忍拒绝", [this] { alertViewClickedButtonAtIndex(0); }},
                 {"欣然前往", [this] { alertViewClickedButtonAtIndex(1); }}};
    m_alert = standin::OverlayHost::getInstance()->show(o);
}

void zuzided::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (m_alert) standin::OverlayHost::getInstance()->hide(m_alert);
    m_alert = 0;
    if (buttonIndex != 1) return;
    if (!networkTest()) return;
    // Stamps the time so that closing the store sheet can tell how long the player stayed outside.
    PlatformDefaults::getInstance()->setDate(kOutSideTime, now());
    directComment();
}

void zuzided::directComment()
{
    if (!networkTest()) return;
    if (DeviceInfo::systemVersionNumber() >= 6.0f)
        openAppStoreInAppByID(kProductStoreId);
    else
        UrlOpener::open(SocialUtils::shareInstance()->convertAppleID(kProductStoreId));
}

// --- advertising ---

std::string zuzided::aggregatorKey()
{
    return DeviceInfo::isTablet() ? kAggregatorTabletKey : kAggregatorPhoneKey;
}

void zuzided::initBannerAdView()
{
    if (adsRemoved()) return;
    bool tablet = DeviceInfo::isTablet();
    adView = AdBannerView::create(aggregatorKey(), tablet ? 2 : 1, this, 2);
    adView->setBrowserDelegate(this);
    adView->setAnimationDelegate(this);
    // The banner is added as soon as it is made. Showing and closing only change whether it sits
    // in a view.
    adView->addToView(presenter());
}

void zuzided::showBannerAdView()
{
    // Does nothing without a banner, or while one is already in a view.
    if (!adView || adView->hasSuperview()) return;
    // Removed for good: a late "ad received" must not bring it back.
    if (adsRemoved()) return;
    adView->addToView(presenter());
}

void zuzided::closeBannerAdView()
{
    // Removal and refresh act only on a banner that is in a view.
    if (adView && adView->hasSuperview()) adView->removeFromSuperview();
}

void zuzided::refreshBarnerAd()
{
    if (adView && adView->hasSuperview()) adView->loadNewAd();
}

void zuzided::adViewDidReceiveAd()
{
    PlatformUtil::getInstance()->onBannerAvailable(true);
    // Every received ad reports availability and puts the banner back, unless ads are removed.
    showBannerAdView();
}

void zuzided::adViewDidRemoveAd() { PlatformUtil::getInstance()->onBannerAvailable(false); }

void zuzided::adBrowserWillAppear() { nativeOnOverlayWillAppear(); }

void zuzided::adBrowserWillClose() { nativeOnOverlayClosed(); }

void zuzided::adAnimationDidFinish() { cocos2d::log("----------AdAnimationFinished"); }

void zuzided::initFullIntersititialView()
{
    if (adsRemoved()) return;
    AdInterstitialManager* manager = AdInterstitialManager::getInstance();
    manager->createDefaultInterstitial();
    manager->setDefaultDelegate(this);
    manager->setAppKey(aggregatorKey());
    manager->setRootViewController(showViewController);
    SocialUtils::shareInstance()->ad();
}

void zuzided::showFullIntersititialView()
{
    // Counted before the removed-ads check, so requests are counted even when nothing is shown.
    ++m_interstitialRequests;
    if (adsRemoved()) return;
    // Half of the interstitials come from each network.
    if (NativeRandom::next() & 1u) {
        // The low bit of a native draw picks the network, leaving the game's rand() sequence
        // alone.
        SocialUtils::shareInstance()->show();
        return;
    }
    // Only this second network checks connectivity here.
    if (!SocialUtils::shareInstance()->isNetworkAvaliable()) return;
    AdInterstitialManager::getInstance()->show(true);
    cocos2d::log("---------------显示插屏广告 ");
}

void zuzided::interstitialWillPresent()
{
    cocos2d::log("全屏广告要来啦!");
    // Presenting stops the game's animation; dismissing and closing both start it again.
    PlatformUtil::getInstance()->stopAnimation();
}

void zuzided::interstitialDidDismiss()
{
    cocos2d::log("自动关闭-----我是八哥");
    PlatformUtil::getInstance()->startAnimation();
}

void zuzided::interstitialDidClose(bool closedBySelf)
{
    cocos2d::log(closedBySelf ? "自动关闭-----我是八哥" : "手动关闭-----脱衣服吧");
    // Should the network report only the close, the game must not stay frozen.
    PlatformUtil::getInstance()->startAnimation();
}

void zuzided::ClickCloseOnBarner() { PlatformUtil::getInstance()->onBannerCloseClicked(); }

void zuzided::chanegePositionByNum(int n)
{
    DeviceInfo::Frame screen = DeviceInfo::applicationFrame();
    bool tablet = DeviceInfo::isTablet();
    float longer = std::max(screen.width, screen.height);
    float shorter = std::min(screen.width, screen.height);
    // The centre x is half the longer side. For n 0, the centre y is half a banner plus 28 on
    // phones (25 + 28 = 53) or plus 67 on tablets (45 + 67 = 112). For n 1, it is the shorter side
    // less half a banner. Any other n moves the banner to -200, away from the screen.
    float half = (tablet ? kTabletBannerHeight : kPhoneBannerHeight) / 2;
    m_bannerCentre[0] = longer / 2;
    if (n == 0)
        m_bannerCentre[1] = half + (tablet ? 67 : 28);
    else if (n == 1)
        m_bannerCentre[1] = shorter - half;
    else
        m_bannerCentre[1] = -200;
}

void zuzided::startSpideOnViewController()
{
    // Reschedules itself every half second. The game's animation restarts only once the banner has
    // been clicked and neither a web page nor a store sheet is presented.
    bool somethingPresented = (m_webPage && m_webPage->isPresented()) || (m_storeSheet && m_storeSheet->isPresented());
    if (m_bannerClicked && !somethingPresented) {
        m_bannerClicked = false;
        PlatformUtil::getInstance()->startAnimation();
        return;
    }
    standin::runLater(0.5f, [this] { startSpideOnViewController(); });
}

// --- push services and local notifications ---

int zuzided::giftCoins(const std::string& text)
{
    // Accepts digits only, at most 10 of them, so strtoll cannot overflow. "0", "+5" and
    // "2147483648" give -1, while "25" gives 25.
    if (text.empty() || text.size() > 10) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < 1 || v > INT_MAX) return -1;
    return static_cast<int>(v);
}

void zuzided::initFirstPushService()
{
    // From system version 8, remote and user-notification registration are separate calls; before
    // that, one call registers the types.
    if (DeviceInfo::systemVersionNumber() >= 8.0f) {
        Notifications::registerForRemoteNotifications();
        Notifications::registerUserNotificationSettings(Notifications::kTypesAll);
    } else {
        Notifications::registerForRemoteNotificationTypes(Notifications::kTypesAll);
    }
    Notifications::setApplicationIconBadgeNumber(0);
    // A launch from a remote notification passes its payload on to the first service.
    if (rootLauchOption && rootLauchOption->fromRemoteNotification)
        FirstPushService::handleNotification(rootLauchOption->remoteNotificationUserInfo);
    cocos2d::log("appID--------------:100%s", kProductStoreId);
    FirstPushService::startWithAppId(kFirstPushAppId, this);
}

void zuzided::onPushPoints(int points)
{
    cocos2d::log("push points: %d", points);
    // A remote service must not take coins away.
    if (points < 1) {
        cocos2d::log("push points %d not credited: only a positive number of coins counts", points);
        return;
    }
    PlatformUtil::getInstance()->addCoins(points);
}

void zuzided::initSecondPushService(const LaunchOptions* launchOptions)
{
    SecondPushService::addObserver(SecondPushService::kNetworkDidSetup,
                                   [this](const PushNotification& n) { networkDidSetup(n); });
    SecondPushService::addObserver(SecondPushService::kNetworkDidClose,
                                   [this](const PushNotification& n) { networkDidClose(n); });
    SecondPushService::addObserver(SecondPushService::kNetworkDidRegister,
                                   [this](const PushNotification& n) { networkDidRegister(n); });
    SecondPushService::addObserver(SecondPushService::kNetworkDidLogin,
                                   [this](const PushNotification& n) { networkDidLogin(n); });
    SecondPushService::addObserver(SecondPushService::kNetworkDidReceiveMessage,
                                   [this](const PushNotification& n) { networkDidReceiveMessage(n); });
    float version = DeviceInfo::systemVersionNumber();
    cocos2d::log("%f", version);
    if (version >= 8.0f) {
        Notifications::registerUserNotificationSettings(Notifications::kTypesAll);
        Notifications::registerForRemoteNotifications();
    } else {
        SecondPushService::registerForRemoteNotificationTypes(Notifications::kTypesAll);
    }
    SecondPushService::setupWithOption(launchOptions);
}

void zuzided::registerDeviceToken(const std::string& token)
{
    SecondPushService::registerDeviceToken(token);
    // Both services receive the device token, as they do every remote payload.
    FirstPushService::bindDeviceToken(token);
}

void zuzided::handleRemoteNotication(const Notifications::UserInfo& userInfo)
{
    SecondPushService::handleRemoteNotification(userInfo);
    FirstPushService::handleNotification(userInfo);
}

void zuzided::networkDidReceiveMessage(const PushNotification& notification)
{
    receiveMessageNotification(notification);
}

void zuzided::receiveMessageNotification(const PushNotification& notification)
{
    if (!notification.hasExtras) return;
    auto tag = notification.extras.find("TAG");
    if (tag == notification.extras.end()) return;
    // Only two tags matter: ADDCOIN is acknowledged without crediting, and PUSHAD opens its URL.
    // Any other tag is ignored.
    if (tag->second == "ADDCOIN") {
        cocos2d::log("push message ADDCOIN: nothing to do");
        return;
    }
    if (tag->second != "PUSHAD") return;
    auto url = notification.extras.find("URL");
    // A missing URL gives an empty address, which fails the web-address check.
    std::string address = url == notification.extras.end() ? std::string() : url->second;
    if (!cocos2d::network::isWebAddress(address)) {
        cocos2d::log("push message: '%s' is not a web address, not opened", cocos2d::escapeForLog(address).c_str());
        return;
    }
    // openWebUrl checks the network and the address again and keeps the one-page rule.
    openWebUrl(address);
}

void zuzided::respondeAdPoint(int point)
{
    cocos2d::log("ad point: %d", point);
    FirstPushService::reportAdPoint(point);
}

void zuzided::recieveLoacalNotification(const Notifications::UserInfo* userInfo)
{
    if (!userInfo) return;
    auto found = userInfo->find("addCoins");
    std::string value = found == userInfo->end() ? std::string() : found->second;
    // An addCoins key that is present but empty ends here silently and leaves the badge alone. A
    // missing key goes on, fails giftCoins, and still lowers the badge.
    if (found != userInfo->end() && value.empty()) return;
    cocos2d::log("-----------%s", cocos2d::escapeForLog(value).c_str());
    int coins = giftCoins(value);
    if (coins > 0)
        PlatformUtil::getInstance()->addCoins(coins);
    else
        cocos2d::log("notification coins '%s' not credited: not a whole positive number",
                     cocos2d::escapeForLog(value).c_str());
    int badge = Notifications::applicationIconBadgeNumber();
    // The badge drops by one and never goes below 0.
    Notifications::setApplicationIconBadgeNumber(badge >= 1 ? badge - 1 : 0);
}

void zuzided::registeLocalNotificationWithMessage(const std::string& message, int coins)
{
    if (DeviceInfo::systemVersionNumber() >= 8.0f)
        Notifications::registerUserNotificationSettings(Notifications::kTypesAll);
    // 20:00 local time on the calendar day three days ahead, by the calendar
    // (not 259200 s, which is off across a daylight-saving change).
    std::time_t t = static_cast<std::time_t>(std::floor(now()));
    // localtime_r fills the local calendar fields from the whole-second now().
    std::tm local{};
    localtime_r(&t, &local);
    // mktime normalises an overflowing day: day 30 of a 31-day month plus 3 becomes day 2 of the
    // next month.
    local.tm_mday += 3;
    local.tm_hour = 20;
    local.tm_min = 0;
    local.tm_sec = 0;
    // A value of -1 lets mktime decide daylight-saving time for the target day, so 20:00 stays
    // 20:00 across a change.
    local.tm_isdst = -1;
    std::time_t fire = std::mktime(&local);

    Notifications::LocalNotification n;
    n.fireDate = static_cast<double>(fire);
    const char* tz = std::getenv("TZ");
    // Uses TZ when it is set and non-empty; otherwise the text "localtime".
    n.timeZone = tz && *tz ? tz : "localtime";
    n.alertBody = message;
    n.soundName = "default";
    n.userInfo["addCoins"] = std::to_string(coins);
    // The origin tag lets the cancel below remove only the notifications the game scheduled
    // itself, so the new one replaces the earlier one.
    n.userInfo["origin"] = kNotificationOrigin;
    n.badge = 1;
    Notifications::cancelLocalNotifications([](const Notifications::LocalNotification& old) {
        auto origin = old.userInfo.find("origin");
        return origin != old.userInfo.end() && origin->second == kNotificationOrigin;
    });
    Notifications::scheduleLocalNotification(n);
}

// --- offered, unused ---

void zuzided::openOnlineRadiers() { openWebUrl(kVideoPage); }

void zuzided::saveCache() { foundWebCache = nullptr; }

void zuzided::showImageWithImagePath(const std::string& path)
{
    cocos2d::log("image over the game: %s", path.c_str());
}

void zuzided::openAnAlertViewForUTF8(const std::string& text)
{
    standin::Overlay o;
    o.kind = "alert";
    o.texts = {"", text};
    // The id lives in a shared int because show() returns it only after the button callback is
    // built; the callback reads it when the button is pressed.
    auto id = std::make_shared<int>(0);
    o.buttons = {{"OK", [id] { standin::OverlayHost::getInstance()->hide(*id); }}};
    *id = standin::OverlayHost::getInstance()->show(o);
}

std::string zuzided::queryVersion() { return "1.0"; }

void zuzided::shareToFaceBookWithShareText(const std::string& text, const std::string& imageName,
                                           const std::string& url)
{
    cocos2d::log("activity sheet: %s / %s / %s", cocos2d::escapeForLog(text).c_str(),
                 cocos2d::escapeForLog(imageName).c_str(), cocos2d::escapeForLog(url).c_str());
}

void zuzided::test()
{
    // The desktop has no Facebook composer: nothing to present.
    cocos2d::log("facebook composer not available");
}

void zuzided::sendTrackingPing()
{
    // Nothing is sent: device identifiers stay on the machine.
    char path[256];
    // snprintf cuts the path at 255 characters plus the terminator; every identifier field is left
    // empty.
    std::snprintf(path, sizeof path, "/ping/%s/?devicename=%s&mac=%s&idfa=%s&idfv=%s", PlatformUtil::kAppKey, "",
                  "", "", "");
    // The address is only logged.
    cocos2d::log("tracking ping not sent: http://%s%s", kTrackingHost, path);
}
