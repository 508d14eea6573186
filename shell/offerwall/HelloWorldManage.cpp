/*
 * Keeps a single offer-wall manager. Outside review mode it reads the wall configuration: the
 * online "wallConfig" parameter, or the bundled file only when that parameter is empty. It then
 * makes one adapter per registered platform from the platform's first entry, and gives each
 * adapter a consecutive slice of the random range sized by its show probability. show() picks an
 * adapter either by name or by a native draw into those slices. Points that adapters pass on
 * through addScore are kept as a clamped int under one key in the native settings, which
 * queryScore, addScore and expenseScore all read and write. Lifecycle events are passed on to
 * every adapter.
 */
#include "offerwall/HelloWorldManage.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "MobClickCpp.h"
#include "NativeRandom.h"
#include "PlatformDefaults.h"
#include "base/JsonParse.h"
#include "base/ccLog.h"
#include "offerwall/AnAdpter.h"
#include "platform/FileUtils.h"

const char* const HelloWorldManage::kScoreKey = "HWSCORERECODE";

namespace {

// A function-local static pointer, set by defaultManage and cleared by destroyInstance; null means
// no manager exists yet.
HelloWorldManage*& instance()
{
    static HelloWorldManage* m = nullptr;
    return m;
}

// Adapters exist only for the platforms we ship code for; the configuration
// only chooses among them.
std::map<std::string, HelloWorldManage::AdapterFactory>& adapterClasses()
{
    // Built once on first use. registerAdapterClass adds or replaces entries, and createAdapters
    // makes only classes found here.
    static std::map<std::string, HelloWorldManage::AdapterFactory> table = {
        {"AnAdpter", [] { return std::unique_ptr<HWAdapter>(new AnAdpter()); }},
    };
    return table;
}

}  // namespace

HelloWorldManage* HelloWorldManage::defaultManage(bool reviewFlag, void* window, void* viewController)
{
    // An existing manager is returned as it is; reviewFlag, window and viewController are then
    // ignored.
    if (instance()) return instance();
    HelloWorldManage* m = new HelloWorldManage();
    m->m_reviewFalg = reviewFlag;
    m->m_window = window;
    m->m_viewController = viewController;
    // The process ends before a manager with a missing window or view controller is published.
    if (!window) {
        cocos2d::log("window!=nil");
        std::abort();
    }
    if (!viewController) {
        cocos2d::log("viewController!=nil");
        std::abort();
    }
    // Published before work() so that adapters set up there can reach the manager through the
    // argument-free defaultManage(), as HWAdapter::expenseScore does.
    instance() = m;
    m->work();
    return m;
}

HelloWorldManage* HelloWorldManage::defaultManage() { return instance(); }

void HelloWorldManage::destroyInstance()
{
    delete instance();
    instance() = nullptr;
}

void HelloWorldManage::work()
{
    // In review mode nothing loads and no adapters exist; reWork can leave review mode later.
    if (m_reviewFalg) return;
    // Slices start again from 0 on each load.
    m_randomCount = 0;
    m_isDidFinishLoadConfig = false;
    loadConfigData();
}

void HelloWorldManage::registerAdapterClass(const std::string& className, AdapterFactory make)
{
    adapterClasses()[className] = std::move(make);
}

bool HelloWorldManage::parseConfig(const std::string& text)
{
    // "platforms", its entries, their values: three deep, one more let through.
    const unsigned kMaxDepth = 4;
    // Depth 4 admits the root object, the "platforms" array, the entry objects and their values,
    // with one level spare. Deeper text fails just like malformed text.
    if (!cocos2d::parseJson(text, kMaxDepth, &m_configData)) {
        cocos2d::log("loadConfigData:数据格式错误!");
        // A failed parse leaves m_configData null, which createAdapters treats as having no
        // platforms.
        m_configData.SetNull();
        return false;
    }
    return true;
}

void HelloWorldManage::loadConfigData()
{
    // The online value wins whenever it is non-empty, even if it then fails to parse.
    std::string text = MobClickCpp::getConfigParams("wallConfig");
    if (text.empty()) {
        cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
        if (fu->isFileExist("HWdefaultConfig.txt")) text = fu->getStringFromFile("HWdefaultConfig.txt");
    }
    if (text.empty()) return;
    // An online value that does not parse leaves no walls; the bundled file
    // stands in only for a missing value.
    if (!parseConfig(text)) return;

    // Set before the adapters are made, so a configuration that names no known platform still
    // counts as loaded.
    m_isDidFinishLoadConfig = true;
    createAdapters();
    cocos2d::log("%s", cocos2d::escapeForLog(text).c_str());
}

void HelloWorldManage::createAdapters()
{
    if (m_reviewFalg) return;
    // Clearing first destroys any earlier adapters, whose destructors may unregister callbacks, so
    // a reload does not keep two adapters of one platform.
    m_platformsArr.clear();
    if (!m_configData.IsObject()) return;
    auto platforms = m_configData.FindMember("platforms");
    if (platforms == m_configData.MemberEnd() || !platforms->value.IsArray()) return;

    std::set<std::string> made;
    for (const rapidjson::Value& entry : platforms->value.GetArray()) {
        if (!entry.IsObject()) continue;
        std::string name;
        auto n = entry.FindMember("platformName");
        if (n != entry.MemberEnd() && n->value.IsString())
            name.assign(n->value.GetString(), n->value.GetStringLength());
        // A platformName of "An" gives "AnAdpter". A missing or non-string name gives "Adpter",
        // which is unknown and skipped.
        std::string className = name + "Adpter";

        auto known = adapterClasses().find(className);
        if (known == adapterClasses().end()) {
            cocos2d::log("%s 找不到此类", cocos2d::escapeForLog(className).c_str());
            continue;
        }
        // Two adapters of one platform would each take the whole balance and
        // store it: the points would count twice.
        if (!made.insert(className).second) {
            cocos2d::log("wallConfig: platform \"%s\" listed again; only its first entry counts",
                         cocos2d::escapeForLog(name).c_str());
            continue;
        }
        std::unique_ptr<HWAdapter> adapter = known->second();
        adapter->initialize(entry, m_window, m_viewController);
        // Slices are consecutive: probabilities 30 and 50 give [0,30) and [30,80), and a draw of
        // 80 to 99 matches neither, so show() only logs. A probability that initialize rejected is
        // 0, which makes an empty slice.
        adapter->randomMin = m_randomCount;
        m_randomCount += adapter->showProbability;
        adapter->randomMax = m_randomCount;
        m_platformsArr.push_back(std::move(adapter));
    }
}

void HelloWorldManage::show(const std::string& platformName)
{
    if (m_reviewFalg) return;
    for (auto& a : m_platformsArr) {
        // The first adapter with that name is shown; a name with no adapter only logs.
        if (a->platformName == platformName) {
            a->show();
            cocos2d::log("now show:%s", cocos2d::escapeForLog(platformName).c_str());
            return;
        }
    }
    cocos2d::log("想要显示的平台并没有初始化");
}

void HelloWorldManage::show()
{
    if (m_reviewFalg) return;
    // A native draw: the game's own rand() sequence must not depend on walls shown.
    unsigned r = NativeRandom::next() % 100u;
    for (auto& a : m_platformsArr) {
        // The first adapter whose canShow accepts r is shown. A slice of size 0 never accepts.
        if (a->canShow(static_cast<int>(r))) {
            a->show();
            cocos2d::log("now show:%s", cocos2d::escapeForLog(a->platformName).c_str());
            return;
        }
    }
    cocos2d::log("并没有初始化任何平台");
}

int HelloWorldManage::storedScore() const
{
    return PlatformDefaults::getInstance()->getInteger(kScoreKey, 0);
}

void HelloWorldManage::storeScore(long long points)
{
    // Clamped into int range: a stored INT_MAX - 5 plus 10 stays INT_MAX instead of wrapping.
    if (points > INT_MAX) points = INT_MAX;
    if (points < INT_MIN) points = INT_MIN;
    PlatformDefaults::getInstance()->setInteger(kScoreKey, static_cast<int>(points));
}

int HelloWorldManage::queryScore()
{
    if (m_reviewFalg) return 0;
    // Each adapter's refresh is started first, but the store is read right after, so points still
    // on their way are not in this result.
    for (auto& a : m_platformsArr) a->queryScore();
    return storedScore();
}

// Widening to long long keeps the sum exact until storeScore clamps it.
void HelloWorldManage::addScore(int points) { storeScore(static_cast<long long>(storedScore()) + points); }

void HelloWorldManage::expenseScore(int points)
{
    storeScore(static_cast<long long>(storedScore()) - points);
}

void HelloWorldManage::reWork()
{
    // Leaves review mode and starts loading only while no configuration has loaded; otherwise it
    // does nothing.
    if (!m_isDidFinishLoadConfig && m_reviewFalg) {
        m_reviewFalg = false;
        work();
    }
}

void HelloWorldManage::applicationDidBecomeActive()
{
    // In review mode the adapter list is empty, and events stop here.
    if (m_reviewFalg) return;
    for (auto& a : m_platformsArr) a->applicationDidBecomeActive();
}

void HelloWorldManage::applicationDidEnterBackground()
{
    if (m_reviewFalg) return;
    for (auto& a : m_platformsArr) a->applicationDidEnterBackground();
}

void HelloWorldManage::applicationWillEnterForeground()
{
    if (m_reviewFalg) return;
    for (auto& a : m_platformsArr) a->applicationWillEnterForeground();
}

void HelloWorldManage::applicationWillResignActive()
{
    if (m_reviewFalg) return;
    for (auto& a : m_platformsArr) a->applicationWillResignActive();
}
