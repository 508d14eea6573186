#pragma once

#include <functional>
#include <string>
#include <vector>

// How the program (window mode and the headless driver) steers the phone
// service stand-ins and looks at what they show.
namespace standin {

struct OverlayInfo {
    std::string kind;                // "toast", "share", "offerwall", "feedback", "storesheet", "webview", ...
    std::vector<std::string> texts;  // the texts the overlay shows
};

using OverlayProvider = std::function<void(std::vector<OverlayInfo>& out)>;
using NativeEventHandler =
    std::function<bool(const std::vector<std::string>& args, std::string* error)>;

// Overlays currently shown by any stand-in, oldest first.
std::vector<OverlayInfo> shownOverlays();

// Each stand-in that shows overlays registers a provider under its own name
// (registering the same name again replaces it).
void registerOverlayProvider(const std::string& owner, OverlayProvider provider);
void unregisterOverlayProvider(const std::string& owner);

// Network test answer: -1 real probe, 0 down, 1 up.
void setNetworkOverride(int state);
int networkOverride();

// Completes pending and future shares with this status code (200 success).
void setShareResult(int code);

// Events a test or the driver injects into the stand-ins ("native EVENT ARGS").
void registerNativeEvent(const std::string& name, NativeEventHandler handler);
bool handleNativeEvent(const std::string& name, const std::vector<std::string>& args,
                       std::string* error);
std::vector<std::string> nativeEventNames();

// Puts every stand-in back as at launch: no overlays, no pending callbacks,
// nothing recorded (test fixtures; the network override is left alone).
void resetStandIns();

// True in a real window: stand-ins draw overlays with buttons and probe the
// real network. Headless they stay invisible and wait for driver commands.
void setWindowed(bool windowed);
bool isWindowed();

}  // namespace standin
