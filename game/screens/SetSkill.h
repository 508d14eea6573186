#pragma once

#include <array>

#include "screens/ChoiceScreen.h"

// Character creation: the main skill.
class SetSkill : public ChoiceScreen {
public:
    CREATE_FUNC(SetSkill);
    ~SetSkill() override;
    bool init() override;

private:
    // The option buttons in tag order.
    std::array<cocos2d::MenuItem*, 6> optionItems{};
};
