#include "game/services/Vibration.h"

#include <atomic>

#include "game/data/PlayerPrefsGame.h"

namespace pellorin {

namespace {
std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

std::shared_ptr<Vibration::Device>& Installed() {
    static std::shared_ptr<Vibration::Device> device;
    return device;
}
}  // namespace

Vibration::Device* Vibration::CurrentDevice() {
    return Installed().get();
}

void Vibration::SetDevice(std::shared_ptr<Device> device) {
    Installed() = std::move(device);
}

void Vibration::SetEnable(bool enable) {
    Enabled() = enable;
}

bool Vibration::IsOnMobile() {
    Device* d = CurrentDevice();
    return d && d->IsMobile();
}

bool Vibration::IsEnable() {
    return Enabled() && IsOnMobile();
}

void Vibration::Vibrate(long milliseconds) {
    if (!IsEnable()) return;
    CurrentDevice()->Vibrate(milliseconds);
}

void Vibration::Vibrate() {
    if (Device* d = CurrentDevice()) d->VibrateDefault();
}

bool Vibration::StoredEnable() {
    // An empty value reads as -1, which is not 0: vibration on.
    return PlayerPrefsGame::GetDataBoolen(PersistenceKey::Vibrate).ToBoolen();
}

}  // namespace pellorin
