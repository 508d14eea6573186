#pragma once

#include <cstdint>

// Random draws made on the native side (which ad network serves the next
// interstitial). Kept apart from the C library's rand() so the game's own
// sequence does not depend on how often ads were asked for. Headless runs
// draw the same sequence every time; a window draws from the system.
class NativeRandom {
public:
    static std::uint32_t next();
    // The next draw answers this value (tests and the driver).
    static void forceNext(std::uint32_t value);
    // Back to the fixed sequence, nothing forced.
    static void reset();
};
