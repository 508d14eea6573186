#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a headless engine and the game's stores in a
// scratch folder of their own, set back to a first launch before each input.
namespace fuzz {

// The scratch folder (created once per process), ending in "/".
const std::string& scratch();
// Engine, stores, stand-ins, online parameters and the native side's
// singletons as at a first launch, the network up.
void resetGame();
void writeFile(const std::string& path, const std::string& bytes);
// Serves `json` as the online parameters (read from a file, as
// --online-config FILE does). False when the kit refused it.
bool serveOnlineParams(const std::string& json);
// One online parameter with `value` as its text.
bool serveOnlineParam(const char* key, const std::string& value);

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
