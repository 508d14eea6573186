/*
 * The old rotation rule allows only the two portrait orientations. After any rotation, the current
 * application frame is reported to the engine's application in whole points.
 */
#include "RootViewController.h"

#include "AppController.h"
#include "DeviceInfo.h"
#include "cocos2d.h"

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return orientation == PORTRAIT || orientation == PORTRAIT_UPSIDE_DOWN;
}

void RootViewController::didRotateFromInterfaceOrientation(int /*fromOrientation*/)
{
    cocos2d::GLView* glview = cocos2d::Director::getInstance()->getOpenGLView();
    cocos2d::Application* app = AppController::engineApplication();
    // If the view, the engine's view or the application is missing, no size is reported.
    if (!glview || !view || !app) return;
    // The phone screen the engine's view covers, in whole points.
    DeviceInfo::Frame screen = DeviceInfo::applicationFrame();
    // The conversion truncates, so a width of 320.7 points is reported as 320.
    app->applicationScreenSizeChanged(static_cast<int>(screen.width), static_cast<int>(screen.height));
}
