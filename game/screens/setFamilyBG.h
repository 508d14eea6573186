#pragma once

#include <array>

#include "screens/ChoiceScreen.h"

// Character creation: the family background.
class setFamilyBG : public ChoiceScreen {
public:
    CREATE_FUNC(setFamilyBG);
    ~setFamilyBG() override;
    bool init() override;

private:
    // The option buttons in tag order.
    std::array<cocos2d::MenuItem*, 6> optionItems{};
};
