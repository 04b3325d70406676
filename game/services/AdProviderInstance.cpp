#include "game/services/AdProviderInstance.h"

#include "engine/core/Log.h"
#include "game/services/RvAndroidProvider.h"

namespace pellorin {

AdProviderSlot<AdProvider>& AdProviderInstance::Current() {
    static AdProviderSlot<AdProvider> slot;
    return slot;
}

void AdProviderInstance::Init() {
    engine::log::Info("Rv init start");
    RvAndroidProvider::Init();
    engine::log::Info("Rv init end");
}

}  // namespace pellorin
