#pragma once

#include <array>

#include "screens/ChoiceScreen.h"

// Character creation: a looks package, or random looks for free.
class SetLooks : public ChoiceScreen {
public:
    CREATE_FUNC(SetLooks);
    ~SetLooks() override;
    bool init() override;

private:
    // The option buttons in tag order.
    std::array<cocos2d::MenuItem*, 2> optionItems{};
};
