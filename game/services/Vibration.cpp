#include "game/services/Vibration.h"

#include "game/data/PlayerPrefsGame.h"

namespace pellorin {

bool Vibration::IsOnMobile() const {
    return device_ && device_->IsMobile();
}

bool Vibration::IsEnable() const {
    return enabled_ && IsOnMobile();
}

void Vibration::Vibrate(long milliseconds) {
    if (!IsEnable()) return;
    device_->Vibrate(milliseconds);
}

void Vibration::Vibrate() {
    if (device_) device_->VibrateDefault();
}

bool Vibration::StoredEnable(PlayerPrefsGame& prefs) {
    // An empty value reads as -1, which is not 0: vibration on.
    return prefs.GetDataBoolean(PersistenceKey::Vibrate).ToBoolean();
}

}  // namespace pellorin
