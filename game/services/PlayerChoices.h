#pragma once
// The player's sound and vibration choices (the settings screen's switches and sliders, the mute
// key): stored under Volume, Vibrate, MusicVolume and EffectsVolume and applied at once, and applied
// again from the store at every start. Volume is sound on or off; the levels sound under it.
namespace pellorin {

class AudioMgr;
class PlayerPrefsGame;
class Vibration;

class PlayerChoices {
  public:
    // Stores the volume under Volume and applies it to `audio` (nullptr: a world without sound).
    static void SetVolume(PlayerPrefsGame& prefs, AudioMgr* audio, float value);
    // Stores the music or effects level (percent, 0..100) and applies both levels to `audio`.
    static void SetMusicLevel(PlayerPrefsGame& prefs, AudioMgr* audio, int percent);
    static void SetEffectsLevel(PlayerPrefsGame& prefs, AudioMgr* audio, int percent);
    // Sound on or off, as the settings screen's sound button and the mute key switch it.
    static bool IsSoundOn(PlayerPrefsGame& prefs);
    // Switches sound off when it is on and on when it is off; returns whether it is on now.
    static bool ToggleSound(PlayerPrefsGame& prefs, AudioMgr* audio);
    // Stores the flag under Vibrate and switches the world's vibration.
    static void EnableVibrate(PlayerPrefsGame& prefs, Vibration& vibration, bool enable);
    // Applies the stored volume, levels and vibration choices.
    static void ApplyStored(PlayerPrefsGame& prefs, Vibration& vibration, AudioMgr* audio);
};

}  // namespace pellorin
