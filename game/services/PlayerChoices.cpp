/*
 * Writes each choice to the store and then applies it to the running game, so a restart through
 * ApplyStored arrives at the same state. Music and effects levels are applied by reading both back
 * from the store. A null AudioMgr skips only the audible part; the choice is still saved.
 */
#include "game/services/PlayerChoices.h"

#include "game/data/DesktopChoices.h"
#include "game/data/PersistenceKey.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/services/AudioMgr.h"
#include "game/services/Vibration.h"

namespace pellorin {

void PlayerChoices::SetVolume(PlayerPrefsGame& prefs, AudioMgr* audio, float value) {
    prefs.SaveData(PersistenceKey::Volume, value);
    if (audio) audio->SetVolume(value);
}

namespace {
// Must run after the save, since it takes the levels from the store: a saved 40 percent reaches
// the audio as 0.4.
void ApplyLevels(PlayerPrefsGame& prefs, AudioMgr* audio) {
    if (!audio) return;
    const DesktopChoices c = DesktopChoices::Read(prefs);
    audio->SetLevels(float(c.musicPercent) / 100.0f, float(c.effectsPercent) / 100.0f);
}
}  // namespace

void PlayerChoices::SetMusicLevel(PlayerPrefsGame& prefs, AudioMgr* audio, int percent) {
    DesktopChoices::SaveMusic(prefs, percent);
    ApplyLevels(prefs, audio);
}

void PlayerChoices::SetEffectsLevel(PlayerPrefsGame& prefs, AudioMgr* audio, int percent) {
    DesktopChoices::SaveEffects(prefs, percent);
    ApplyLevels(prefs, audio);
}

bool PlayerChoices::IsSoundOn(PlayerPrefsGame& prefs) {
    return AudioMgr::StoredVolume(prefs) > 0.0f;
}

// Decides from the store and not from `audio`, so it also works without sound. With nothing stored
// sound counts as on, and the first toggle stores 0.
bool PlayerChoices::ToggleSound(PlayerPrefsGame& prefs, AudioMgr* audio) {
    const bool on = !IsSoundOn(prefs);
    SetVolume(prefs, audio, on ? 1.0f : 0.0f);
    return on;
}

void PlayerChoices::EnableVibrate(PlayerPrefsGame& prefs, Vibration& vibration, bool enable) {
    prefs.SaveData(PersistenceKey::Vibrate, enable);
    vibration.SetEnable(enable);
}

// Calls the audio directly instead of SetVolume above, so applying the volume at start does not
// write it back to the store.
void PlayerChoices::ApplyStored(PlayerPrefsGame& prefs, Vibration& vibration, AudioMgr* audio) {
    if (audio) audio->SetVolume(AudioMgr::StoredVolume(prefs));
    ApplyLevels(prefs, audio);
    vibration.SetEnable(Vibration::StoredEnable(prefs));
}

}  // namespace pellorin
