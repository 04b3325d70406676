#pragma once
// The player's sound and vibration choices (the settings screen's switches): stored under Volume and
// Vibrate and applied at once, and applied again from the store at every start.
namespace pellorin {

class AudioMgr;

class PlayerChoices {
  public:
    // Stores the volume under Volume and applies it to `audio` (nullptr: a world without sound).
    static void SetVolume(AudioMgr* audio, float value);
    // Stores the flag under Vibrate and switches vibration.
    static void EnableVibrate(bool enable);
    // Applies the stored volume and vibration choices.
    static void ApplyStored(AudioMgr* audio);
};

}  // namespace pellorin
