#pragma once
// The provider the game uses. GameMain, before its first frame, calls Init() and then
// Current()->LoadRewardAd() once, so that an ad is ready before the first request.
#include "game/services/AdProvider.h"

namespace pellorin {

class AdProviderInstance {
  public:
    // The provider every screen asks (the device's one ad SDK); empty until Init.
    static AdProviderSlot<AdProvider>& Current();
    // Creates the provider (a second call replaces the first and forgets its callbacks).
    static void Init();

    // Whether an advert is on screen: raised by the SDK's show notification, lowered by its close or a
    // video error. Any thread may set it; the game reads it once a frame on the main thread to hold the
    // level and the sound while the advert plays.
    static void SetAdOnScreen(bool onScreen);
    static bool AdOnScreen();
};

}  // namespace pellorin
