#pragma once

#include "screens/ChoiceScreen.h"

// Character creation: the sex, free for a boy, 50 coins for a girl.
class SetSex : public ChoiceScreen {
public:
    CREATE_FUNC(SetSex);
    ~SetSex() override;
    bool init() override;
};
