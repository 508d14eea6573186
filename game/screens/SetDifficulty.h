#pragma once

#include "screens/ChoiceScreen.h"

// Character creation: the survival difficulty; the easier, the dearer.
class SetDifficulty : public ChoiceScreen {
public:
    CREATE_FUNC(SetDifficulty);
    ~SetDifficulty() override;
    bool init() override;
};
