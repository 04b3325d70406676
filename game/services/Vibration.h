#pragma once
// Vibration of the device, when the player allows it; one per world. Only a phone vibrates; on this
// desktop build IsOnMobile() is false, so vibrating does nothing while the enable flag still follows
// the player's setting. A platform layer (or a test) may install a device that stands for the phone's
// vibrator.
#include <memory>

namespace pellorin {

class PlayerPrefsGame;

class Vibration {
  public:
    // What the platform offers: the phone's vibrator service.
    class Device {
      public:
        virtual ~Device() = default;
        virtual bool IsMobile() const = 0;
        virtual void Vibrate(long milliseconds) = 0;
        // The platform's own short default vibration.
        virtual void VibrateDefault() = 0;
    };

    // The player's choice, for the device (its one motor); on until switched off.
    void SetEnable(bool enable) { enabled_ = enable; }

    // Vibrates for that long when IsEnable(); otherwise nothing.
    void Vibrate(long milliseconds);
    // The default short vibration, not gated by `enable` (feedback when vibration is switched on).
    void Vibrate();
    bool IsEnable() const;
    // The game runs on Android or iPhone.
    bool IsOnMobile() const;

    // What the stored setting asks for: a missing value counts as on, else the stored value is not 0.
    static bool StoredEnable(PlayerPrefsGame& prefs);

    // nullptr: this desktop, no vibrator.
    void SetDevice(std::shared_ptr<Device> device) { device_ = std::move(device); }
    bool HasDevice() const { return device_ != nullptr; }

  private:
    bool enabled_ = true;
    std::shared_ptr<Device> device_;
};

}  // namespace pellorin
