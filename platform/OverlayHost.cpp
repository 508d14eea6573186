/*
 * Keeps every shown overlay as an entry of id, model and engine view, in the order shown. show
 * hands out rising ids and builds the view with the id as its draw order, and setTexts and update
 * rebuild it in place. Each show makes sure a per-frame tick is scheduled that reattaches every
 * view to the current parent.
 */
#include "OverlayHost.h"

#include "OverlayView.h"
#include "base/ccLog.h"

namespace standin {

OverlayHost* OverlayHost::getInstance()
{
    static OverlayHost host;
    return &host;
}

// The pointer is only valid until m_entries next grows or shrinks.
OverlayHost::Entry* OverlayHost::find(int id)
{
    for (auto& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

namespace {
void reattachAll()
{
    for (void* view : OverlayHost::getInstance()->views()) keepOverlayViewAttached(view);
}
}  // namespace

std::vector<void*> OverlayHost::views() const
{
    std::vector<void*> out;
    for (auto& e : m_entries)
        if (e.view) out.push_back(e.view);
    return out;
}

int OverlayHost::show(const Overlay& overlay)
{
    scheduleOverlayTick(&reattachAll);
    Entry e{m_nextId++, overlay, nullptr};
    m_entries.push_back(e);
    // The view may be null when there is nothing to draw into; the entry is kept anyway, so tests
    // can read and press it, and views skips it.
    rebuildView(m_entries.back());
    return m_entries.back().id;
}

void OverlayHost::setTexts(int id, const std::vector<std::string>& texts)
{
    Entry* e = find(id);
    if (!e) return;
    e->overlay.texts = texts;
    rebuildView(*e);
}

void OverlayHost::update(int id, const Overlay& overlay)
{
    Entry* e = find(id);
    if (!e) return;
    e->overlay = overlay;
    rebuildView(*e);
}

// An unknown id is ignored.
void OverlayHost::hide(int id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->id == id) {
            dropView(*it);
            m_entries.erase(it);
            return;
        }
    }
}

bool OverlayHost::isShown(int id) const
{
    for (auto& e : m_entries)
        if (e.id == id) return true;
    return false;
}

// An empty kind matches any overlay; going in reverse reaches the newest overlay first.
bool OverlayHost::press(const std::string& kind, const std::string& label)
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!kind.empty() && it->overlay.kind != kind) continue;
        for (auto& b : it->overlay.buttons) {
            if (b.label == label && b.action) {
                // The action may hide this very overlay: keep our own copy.
                std::function<void()> action = b.action;
                // Returns straight away, because the action may have changed m_entries and
                // invalidated the iterator.
                action();
                return true;
            }
        }
    }
    return false;
}

std::vector<OverlayInfo> OverlayHost::infos() const
{
    std::vector<OverlayInfo> out;
    for (auto& e : m_entries) {
        OverlayInfo info{e.overlay.kind, e.overlay.texts};
        // Button labels follow the texts in each info.
        for (auto& b : e.overlay.buttons) info.texts.push_back(b.label);
        out.push_back(info);
    }
    return out;
}

void OverlayHost::clear()
{
    for (auto& e : m_entries) dropView(e);
    m_entries.clear();
}

void OverlayHost::rebuildView(Entry& e)
{
    dropView(e);
    // Ids grow with every new overlay: the newest is drawn on top, and an
    // updated one stays where it was among the others.
    e.view = buildOverlayView(e.overlay, e.id);
}

void OverlayHost::dropView(Entry& e)
{
    if (e.view) destroyOverlayView(e.view);
    e.view = nullptr;
}

}  // namespace standin
