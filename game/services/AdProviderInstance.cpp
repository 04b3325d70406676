/*
 * Holds the current provider and the advert-on-screen flag in function-local statics, so each is
 * built on first use whichever thread or start-up step asks first; Init lowers the flag before the
 * desktop provider is created and put in the slot.
 */
#include "game/services/AdProviderInstance.h"

#include <atomic>

#include "engine/core/Log.h"
#include "game/services/RvDesktopProvider.h"

namespace pellorin {

AdProviderSlot<AdProvider>& AdProviderInstance::Current() {
    static AdProviderSlot<AdProvider> slot;
    return slot;
}

void AdProviderInstance::Init() {
    engine::log::Info("Rv init start");
    SetAdOnScreen(false);
    RvDesktopProvider::Init();
    engine::log::Info("Rv init end");
}

namespace {
std::atomic<bool>& OnScreenFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}
}  // namespace

void AdProviderInstance::SetAdOnScreen(bool onScreen) {
    OnScreenFlag().store(onScreen, std::memory_order_release);
}

bool AdProviderInstance::AdOnScreen() {
    return OnScreenFlag().load(std::memory_order_acquire);
}

}  // namespace pellorin
