#pragma once
// The player's sound and vibration choices (the settings screen's switches): stored under Volume and
// Vibrate and applied at once, and applied again from the store at every start.
namespace pellorin {

class AudioMgr;
class PlayerPrefsGame;
class Vibration;

class PlayerChoices {
  public:
    // Stores the volume under Volume and applies it to `audio` (nullptr: a world without sound).
    static void SetVolume(PlayerPrefsGame& prefs, AudioMgr* audio, float value);
    // Stores the flag under Vibrate and switches the world's vibration.
    static void EnableVibrate(PlayerPrefsGame& prefs, Vibration& vibration, bool enable);
    // Applies the stored volume and vibration choices.
    static void ApplyStored(PlayerPrefsGame& prefs, Vibration& vibration, AudioMgr* audio);
};

}  // namespace pellorin
