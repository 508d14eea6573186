#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

// Seeded random input for robustness runs: taps anywhere and on the buttons
// shown now (the screens' and the stand-ins' panels'), drags, waits, and now
// and then a jump to a random screen. The same seed and the same game give the
// same run.
class Monkey {
public:
    struct Step {
        enum class Kind { Tap, Drag, Wait, Goto } kind = Kind::Wait;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double seconds = 0;  // a wait's length, a drag's duration
        std::string scene;   // goto
    };

    Monkey(unsigned seed, std::vector<std::string> scenes);

    // The next step, given the centres of the buttons on screen now.
    Step next(const std::vector<std::pair<float, float>>& buttons);

    // Centres (design coordinates) of every enabled button visible now.
    static std::vector<std::pair<float, float>> buttonsShown();

private:
    float uniform(float low, float high);

    std::mt19937 _random;
    std::vector<std::string> _scenes;
};
