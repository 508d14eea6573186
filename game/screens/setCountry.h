#pragma once

#include "screens/ChoiceScreen.h"

// Character creation: the home region, picked on a world map.
class setCountry : public ChoiceScreen {
public:
    CREATE_FUNC(setCountry);
    ~setCountry() override;
    bool init() override;
};
