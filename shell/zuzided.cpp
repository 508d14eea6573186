#include "zuzided.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "Bridge.h"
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
#include "offerwall/HelloWorldManage.h"
#include "platform/UserDefault.h"

const char* const zuzided::kProductStoreId = "900000017";
const char* const zuzided::kCaptureStoreId = "900000042";
const char* const zuzided::kCaptureScheme = "BrackenfoldCapture://";
const char* const zuzided::kCaptureAppKey = "5f2c9a7e41b3d8061ce4a9b2";
const char* const zuzided::kProductName = "ZivaraQuiz";

namespace {
const char* const kOutSideTime = "OutSideTime";
const char* const kShowGoodAlert = "ShowGoodAlert";
const char* const kVideoPage = "http://zivara.games.example/video";
const char* const kTrackingHost = "track.zivara.games.example";
int g_window = 0;  // the desktop's game window
}  // namespace

zuzided* zuzided::shareApplication()
{
    static std::once_flag once;
    static zuzided* instance = nullptr;
    std::call_once(once, [] { instance = new zuzided(); });
    return instance;
}

zuzided::zuzided() {}

double zuzided::now() const
{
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
    su->callNoNetWorkAlertView();
    return false;
}

void zuzided::resetForTests()
{
    messageArray.reset();
    m_webPage.reset();
    if (m_storeSheet) m_storeSheet->dismiss();
    m_storeSheet.reset();
    hwManager = nullptr;
    m_clock = nullptr;
    m_interstitialRequests = 0;
    if (m_alert) standin::OverlayHost::getInstance()->hide(m_alert);
    m_alert = 0;
}

// --- feedback, addresses, web pages ---

void zuzided::showFeedBack() { FeedbackForm::show(PlatformUtil::kAppKey); }

void zuzided::openUrl(const std::string& url)
{
    if (!networkTest()) return;
    // Addresses come from online parameters and pushes: only web pages leave.
    if (!UrlOpener::isWebAddress(url)) {
        cocos2d::log("openUrl: not a web address, not opened: '%s'", url.c_str());
        return;
    }
    UrlOpener::open(url);
}

void zuzided::openWebUrl(const std::string& url)
{
    if (!networkTest()) return;
    if (!UrlOpener::isWebAddress(url)) {
        cocos2d::log("openWebUrl: not a web address, not shown: '%s'", url.c_str());
        return;
    }
    if (m_webPage && m_webPage->isPresented()) {
        // One page at a time: a second would leave the game paused under the first.
        cocos2d::log("openWebUrl: a page is already open, '%s' not shown", url.c_str());
        return;
    }
    std::shared_ptr<WebViewController> page = WebViewController::create();
    page->openUrl = url;
    page->delegate = this;
    m_webPage = page;
    page->present();
}

void zuzided::webOnEnter() { nativeOnWebViewEnter(); }

void zuzided::webOnExit()
{
    nativeOnWebViewExit();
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
    sheet->loadProduct(storeId, [this, weak, storeId](const std::string& error) {
        std::shared_ptr<StoreSheet> s = weak.lock();
        if (!s) return;
        if (!error.empty()) {
            cocos2d::log("---------%s", error.c_str());
            if (m_storeSheet == s) m_storeSheet.reset();
            return;
        }
        nativeOnOverlayWillAppear();
        s->present([this] { productViewControllerDidFinish(); });
        if (storeId == kProductStoreId) PlatformDefaults::getInstance()->setDate(kOutSideTime, now());
    });
}

void zuzided::productViewControllerDidFinish()
{
    if (m_storeSheet) m_storeSheet->dismiss();
    m_storeSheet.reset();
    PlatformDefaults* d = PlatformDefaults::getInstance();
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
    if (UrlOpener::canOpen(kCaptureScheme)) {
        Pasteboard::setStrings({kCaptureAppKey, kProductName});
        UrlOpener::open(kCaptureScheme);
        return;
    }
    if (!networkTest()) return;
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
        if (messageArray->size() > 1) return;
    } else {
        messageArray.reset(new std::deque<std::string>{message});
    }
    showHeadToast();
}

void zuzided::showHeadToast()
{
    ToastPackage::show(messageArray->front(), ToastPackage::GRAVITY_BOTTOM, [this] { toastDidRemoved(); });
}

void zuzided::toastDidRemoved()
{
    if (!messageArray || messageArray->empty()) return;
    messageArray->pop_front();
    if (!messageArray->empty()) showHeadToast();
}

// --- offer wall ---

void zuzided::initAls()
{
    if (!rootWindow) rootWindow = &g_window;
    hwManager = HelloWorldManage::defaultManage(false, rootWindow, presenter());
}

int zuzided::synAlPs()
{
    if (!hwManager) return 0;
    int points = hwManager->queryScore();
    if (points < 1) return points;
    // Coins first, on disk, and only then the points out of the wall's store:
    // a crash in between can credit twice but never lose what was earned.
    PlatformUtil::getInstance()->addCoins(points);
    cocos2d::UserDefault::getInstance()->flush();
    hwManager->expenseScore(points);
    return 0;
}

void zuzided::openAWAl()
{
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
    if (PlatformDefaults::getInstance()->hasKey(kShowGoodAlert)) return;
    if (m_alert) return;
    standin::Overlay o;
    o.kind = "alert";
    o.texts = {"温馨提示", message};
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

// --- advertising (recorded only) ---

void zuzided::initBannerAdView() { cocos2d::log("ads: banner not available on this build"); }
void zuzided::showBannerAdView() {}
void zuzided::closeBannerAdView() {}
void zuzided::refreshBarnerAd() {}
void zuzided::initFullIntersititialView() {}

void zuzided::showFullIntersititialView()
{
    ++m_interstitialRequests;
    cocos2d::log("ads: interstitial asked for (%d)", m_interstitialRequests);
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
    auto id = std::make_shared<int>(0);
    o.buttons = {{"OK", [id] { standin::OverlayHost::getInstance()->hide(*id); }}};
    *id = standin::OverlayHost::getInstance()->show(o);
}

std::string zuzided::queryVersion() { return "1.0"; }

void zuzided::shareToFaceBookWithShareText(const std::string& text, const std::string& imageName,
                                           const std::string& url)
{
    cocos2d::log("activity sheet: %s / %s / %s", text.c_str(), imageName.c_str(), url.c_str());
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
    std::snprintf(path, sizeof path, "/ping/%s/?devicename=%s&mac=%s&idfa=%s&idfv=%s", PlatformUtil::kAppKey, "",
                  "", "", "");
    cocos2d::log("tracking ping not sent: http://%s%s", kTrackingHost, path);
}
