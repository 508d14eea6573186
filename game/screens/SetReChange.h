#pragma once

#include "screens/ChoiceScreen.h"

// Character creation: the top-up offer. One button opens the offer wall as
// often as the player likes; the other goes on without paying anything.
class SetReChange : public ChoiceScreen {
public:
    CREATE_FUNC(SetReChange);
    ~SetReChange() override;
    bool init() override;
    void onChoice(cocos2d::Ref* sender) override;

private:
    cocos2d::Label* topUpLabel = nullptr;
};
