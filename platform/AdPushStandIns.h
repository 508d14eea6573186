#pragma once

// Driver events of the advertising and push stand-ins, and putting them back
// as at launch. Installing twice is harmless.
namespace standin {

// Registers: ad-random N, interstitial-close, interstitial-leave, ad2-fail N,
// banner-fill, banner-remove, banner-click, banner-browser-close,
// push-points N, push-message [KEY=VALUE ...], remote-notification [KEY=VALUE ...],
// check-engine running|stopped|paused, check-badge N.
void installAdAndPushEvents();

// Drops banners, interstitials, push registrations, notifications, forced draws.
void resetAdAndPushStandIns();

}  // namespace standin
