#pragma once

#include "levels/ChoiceLevel.h"

// Question 17: the colour of the bear in the pit; builds its own explanation dialog.
class G30 : public Base {
    ZQ_LEVEL(G30)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    void addOwnTipDialog(const cocos2d::ccMenuCallback& answer);

    ChoiceLevel::Options options{};
    cocos2d::LayerColor* tipDimLayer = nullptr;
};
