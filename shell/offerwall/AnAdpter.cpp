#include "offerwall/AnAdpter.h"

#include "OfferWallService.h"
#include "base/ccLog.h"

AnAdpter::~AnAdpter()
{
    if (isDidFinishInitialize)
        OfferWallService::getInstance()->unregisterCallbacks(
            this, OfferWallService::POINTS_CONSUMED | OfferWallService::POINTS_REFRESHED);
}

void AnAdpter::initialize(const rapidjson::Value& entry, void* window, void* vc)
{
    HWAdapter::initialize(entry, window, vc);
    platformName = "An";
    isDidFinishInitialize = false;
    viewController = vc;
    curScore = 0;

    std::string key;
    if (entry.IsObject()) {
        auto it = entry.FindMember("AppID");
        if (it != entry.MemberEnd() && it->value.IsString())
            key.assign(it->value.GetString(), it->value.GetStringLength());
    }
    if (key.empty()) {
        cocos2d::log("AnAdpter:appkey必须配置");
        return;
    }
    appKey = key;
    OfferWallService* service = OfferWallService::getInstance();
    service->registerCallback(OfferWallService::POINTS_CONSUMED, this, [this] { onPointsConsumed(); });
    service->registerCallback(OfferWallService::POINTS_REFRESHED, this, [this] { onPointsRefreshed(); });
    isDidFinishInitialize = true;
}

void AnAdpter::show() { OfferWallService::getInstance()->openWall(appKey); }

void AnAdpter::queryScore()
{
    if (!isDidFinishInitialize) return;
    if (m_roundUnderWay) {
        cocos2d::log("AnAdpter: points still on their way, not refreshing again yet");
        return;
    }
    m_roundUnderWay = true;
    OfferWallService::getInstance()->refreshPoints();
}

void AnAdpter::onPointsRefreshed()
{
    OfferWallService* service = OfferWallService::getInstance();
    if (service->lastOperationFailed()) {
        if (!m_consumePending) m_roundUnderWay = false;
        return;
    }
    if (m_consumePending) {
        // A refresh the service raised on its own while our consume is on its
        // way: taking more now would overwrite curScore and lose points. They
        // stay at the service for the next round.
        cocos2d::log("AnAdpter: points still on their way, refresh ignored");
        return;
    }
    int points = service->currentPoints();
    m_roundUnderWay = true;
    m_consumePending = true;
    service->consumePoints(points);
    curScore = points;
}

void AnAdpter::onPointsConsumed()
{
    OfferWallService* service = OfferWallService::getInstance();
    m_consumePending = false;
    m_roundUnderWay = false;
    // After a failure nothing was taken; the points wait at the service for
    // the next round.
    if (service->lastOperationFailed()) return;
    expenseScore(curScore);
    curScore = 0;
}

void AnAdpter::expenseScore(int points) { HWAdapter::expenseScore(points); }
