#pragma once

#include "cocos2d.h"
#include "MobClickCpp.h"

// The game's application object. The node part is never put on stage; it
// lets the region lookup call back a member function in node-callback form.
class AppDelegate : public cocos2d::Application,
                    public umeng::MobClickOnlineConfigUpdateDelegate,
                    public cocos2d::Node {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void onOnlineConfigUpdated(bool succeeded, void* userData) override;
    // The region lookup has answered (whatever the answer).
    void onIpAreaChecked(cocos2d::Node* sender, void* data);

    // Writes the first-run defaults unless this installation has them already.
    static void writeFirstRunDefaults();
};
