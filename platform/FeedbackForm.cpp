/*
 * Opens at most one feedback overlay at a time through the overlay host, remembering its handle to
 * hide it later and counting every request to open it.
 */
#include "FeedbackForm.h"

#include "OverlayHost.h"
#include "base/ccLog.h"

namespace {
int g_overlay = 0;
int g_shown = 0;
}  // namespace

void FeedbackForm::show(const std::string& appKey)
{
    // Counted before the open check, so a second show while the form is open still counts.
    ++g_shown;
    cocos2d::log("feedback: form opened (app key %s)", appKey.c_str());
    if (g_overlay) return;
    standin::Overlay o;
    o.kind = "feedback";
    o.texts = {"意见反馈", "请告诉我们您的意见"};
    o.buttons = {{"关闭", [] { close(); }}};
    g_overlay = standin::OverlayHost::getInstance()->show(o);
}

void FeedbackForm::close()
{
    if (!g_overlay) return;
    standin::OverlayHost::getInstance()->hide(g_overlay);
    g_overlay = 0;
}

bool FeedbackForm::isShown() { return g_overlay != 0; }

int FeedbackForm::shownCount() { return g_shown; }
