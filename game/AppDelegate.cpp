#include "AppDelegate.h"

#include "GameConfig.h"
#include "IpAndAreaTools.h"
#include "PlatformUtil.h"
#include "screens/LoadingScene.h"

USING_NS_CC;

namespace {

// The region lookup lives as long as the process. Volatile so that an
// optimiser can't drop the only store and leave the object unreferenced.
IpAndAreaTools* volatile s_areaTools = nullptr;
// So does the analytics kit's tick (the scheduler does not own its targets).
umeng::MobClickCppDelegate* volatile s_analyticsTick = nullptr;

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching()
{
    // Creating the facade starts the start-up poll.
    PlatformUtil::getInstance();

    Director* director = Director::getInstance();
    GLView* glview = director->getOpenGLView();
    if (!glview) {
        glview = GLView::create("My Game");
        director->setOpenGLView(glview);
    }
    glview->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_HEIGHT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    director->runWithScene(LoadingScene::createScene());

    writeFirstRunDefaults();

    // A stored decision answers inside this call.
    s_areaTools = new IpAndAreaTools();
    s_areaTools->checkIsInChina(this, callfuncND_selector(AppDelegate::onIpAreaChecked));

    s_analyticsTick = new umeng::MobClickCppDelegate();
    director->getScheduler()->schedule(schedule_selector(umeng::MobClickCppDelegate::update), s_analyticsTick, 0,
                                       false);
    MobClickCpp::startWithAppkey(PlatformUtil::kAppKey);

    // No banner view exists yet at this point; the request is harmless.
    PlatformUtil::getInstance()->showBanner();

    MobClickCpp::updateOnlineConfig(this, nullptr);
    MobClickCpp::setLogEnabled(true);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
}

void AppDelegate::onOnlineConfigUpdated(bool succeeded, void* /*userData*/)
{
    GameConfig::getInstance()->setOnlineConfigReady(succeeded);
}

void AppDelegate::onIpAreaChecked(Node* /*sender*/, void* /*data*/)
{
    GameConfig::getInstance()->setInChina(true);
}

void AppDelegate::writeFirstRunDefaults()
{
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey("first_time", true)) {
        return;
    }
    store->setBoolForKey("first_time", false);
    store->setIntegerForKey("mainpageAd", 0);
    store->setBoolForKey("sound", true);
    store->setIntegerForKey("sex", 0);
    store->setIntegerForKey("girlScore", 0);
    store->setIntegerForKey("boyScore", 0);
    store->flush();
}
