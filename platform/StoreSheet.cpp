/*
 * Simulates a store product sheet. loadProduct answers 0.2 s later, failing once after
 * failNextLoad. present shows a full-screen overlay whose "完成" button, like closePresented, only
 * calls the owner's didFinish, and the owner hides the sheet with dismiss. The last presented
 * sheet is held weakly so the static controls can reach it.
 */
#include "StoreSheet.h"

#include "MainQueue.h"
#include "OverlayHost.h"
#include "base/ccLog.h"

namespace {
// Read and cleared by the next loadProduct, so one call to failNextLoad fails exactly one load.
bool g_failNext = false;
std::weak_ptr<StoreSheet>& presented()
{
    static std::weak_ptr<StoreSheet> p;
    return p;
}
}  // namespace

std::shared_ptr<StoreSheet> StoreSheet::create() { return std::shared_ptr<StoreSheet>(new StoreSheet()); }

void StoreSheet::failNextLoad() { g_failNext = true; }

void StoreSheet::loadProduct(const std::string& itemId,
                             std::function<void(const std::string& error)> done)
{
    m_itemId = itemId;
    bool fail = g_failNext;
    g_failNext = false;
    std::shared_ptr<StoreSheet> self = shared_from_this();
    // self keeps the sheet alive until done runs, even if its owner drops it first.
    standin::runLater(0.2f, [self, fail, done] {
        if (done) done(fail ? "the product could not be loaded" : "");
    });
}

void StoreSheet::present(std::function<void()> didFinish)
{
    m_didFinish = std::move(didFinish);
    // The callback is replaced even when the sheet is already shown, so a second present only
    // rebinds didFinish.
    if (m_overlay) return;
    standin::Overlay o;
    o.kind = "storesheet";
    o.texts = {"App Store", "商品 " + m_itemId};
    o.fullScreen = true;
    std::weak_ptr<StoreSheet> weak = shared_from_this();
    o.buttons = {{"完成", [weak] {
                      if (auto s = weak.lock())
                          if (s->m_didFinish) {
                              std::function<void()> f = s->m_didFinish;
                              f();
                          }
                  }}};
    m_overlay = standin::OverlayHost::getInstance()->show(o);
    presented() = shared_from_this();
}

void StoreSheet::dismiss()
{
    if (!m_overlay) return;
    standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
}

void StoreSheet::reset()
{
    if (auto s = presented().lock()) s->dismiss();
    presented().reset();
    g_failNext = false;
}

bool StoreSheet::closePresented()
{
    std::shared_ptr<StoreSheet> s = presented().lock();
    if (!s || !s->isPresented()) return false;
    std::function<void()> f = s->m_didFinish;
    if (f) f();
    return true;
}
