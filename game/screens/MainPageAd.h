#pragma once

#include "screens/ModalLayer.h"

// The home-page notice: a title, a text and a wobbling picture that opens the
// notice's link. Following the link ends the notice; closing the pop-up keeps
// it pending, so it comes back on the next run.
class MainPageAd : public ModalLayer {
public:
    CREATE_FUNC(MainPageAd);

    ~MainPageAd() override;

    bool init() override;

    void setContent(const char* title, const char* text, const char* link);
    void onAdClicked(cocos2d::Ref* sender);
    void onClose(cocos2d::Ref* sender);
    void removeSelf();

    virtual void hook();
    virtual cocos2d::Label* getTitleLabel();
    virtual void setTitleLabel(cocos2d::Label* label);
    virtual cocos2d::Label* getContentLabel();
    virtual void setContentLabel(cocos2d::Label* label);
    virtual cocos2d::__String* getLink();
    virtual void setLink(cocos2d::__String* link);

private:
    cocos2d::Label* _titleLabel = nullptr;
    cocos2d::Label* _contentLabel = nullptr;
    cocos2d::__String* _link = nullptr;  // retained
};
