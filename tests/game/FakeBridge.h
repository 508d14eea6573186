#pragma once

#include <string>
#include <vector>

// The native side as the game's tests see it: every bridge call is recorded,
// and the network test answers what the test says.
namespace fakebridge {

extern bool networkUp;
extern int syncedPoints;  // coins the next nativeSyncOfferWallPoints credits

std::vector<std::string>& calls();
// How many times `name` was called; a toast counts as "nativeShowToast <text>".
int count(const std::string& name);
void reset();

}  // namespace fakebridge
