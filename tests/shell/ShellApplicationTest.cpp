#include "OverlayHost.h"
#include "ShellApplication.h"
#include "ShellTestSupport.h"
#include "cocos2d.h"

namespace {

using ShellApplicationTest = ShellTest;

// Closing the window with a panel open lets go of the panel's nodes: nothing
// is left for the leak check at exit.
TEST_F(ShellApplicationTest, TerminatingReleasesTheOpenPanelsNodes)
{
    standin::OverlayHost* host = standin::OverlayHost::getInstance();
    standin::Overlay panel;
    panel.kind = "share";
    panel.texts = {"分享"};
    panel.buttons = {{"取消", [] {}}};
    host->show(panel);
    runFor(0.1f);
    ASSERT_EQ(host->views().size(), 1u);
    auto* view = static_cast<cocos2d::Node*>(host->views()[0]);
    view->retain();
    const unsigned held = view->getReferenceCount();

    ShellApplication::terminate();

    EXPECT_TRUE(host->infos().empty());
    EXPECT_EQ(view->getReferenceCount(), held - 2) << "the host's reference and the parent's both gone";
    view->release();
}

}  // namespace
