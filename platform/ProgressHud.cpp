/*
 * Keeps a stack of overlay ids for each view pointer, held in one process-wide map. show asks
 * OverlayHost for a touch-passing "hud" overlay that shows only the label, and pushes its id. hide
 * removes the newest id. reset hides every overlay and empties the map.
 */
#include "ProgressHud.h"

#include <map>
#include <vector>

#include "OverlayHost.h"

namespace {
std::map<const void*, std::vector<int>>& huds()
{
    static std::map<const void*, std::vector<int>> h;
    return h;
}
}  // namespace

void ProgressHud::show(const void* view, bool, int, bool, const std::string& label)
{
    standin::Overlay o;
    o.kind = "hud";
    o.texts = {label};
    o.passThrough = true;
    huds()[view].push_back(standin::OverlayHost::getInstance()->show(o));
}

void ProgressHud::hide(const void* view, bool)
{
    auto it = huds().find(view);
    if (it == huds().end() || it->second.empty()) return;
    standin::OverlayHost::getInstance()->hide(it->second.back());
    it->second.pop_back();
    // Drop the entry once its stack is empty, so the map holds no empty stacks and count() answers
    // 0 through the lookup miss.
    if (it->second.empty()) huds().erase(it);
}

void ProgressHud::reset()
{
    for (auto& kv : huds())
        for (int id : kv.second) standin::OverlayHost::getInstance()->hide(id);
    huds().clear();
}

int ProgressHud::count(const void* view)
{
    auto it = huds().find(view);
    return it == huds().end() ? 0 : static_cast<int>(it->second.size());
}
