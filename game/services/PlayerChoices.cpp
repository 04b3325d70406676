#include "game/services/PlayerChoices.h"

#include "game/data/PersistenceKey.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/services/AudioMgr.h"
#include "game/services/Vibration.h"

namespace pellorin {

void PlayerChoices::SetVolume(PlayerPrefsGame& prefs, AudioMgr* audio, float value) {
    prefs.SaveData(PersistenceKey::Volume, value);
    if (audio) audio->SetVolume(value);
}

void PlayerChoices::EnableVibrate(PlayerPrefsGame& prefs, Vibration& vibration, bool enable) {
    prefs.SaveData(PersistenceKey::Vibrate, enable);
    vibration.SetEnable(enable);
}

void PlayerChoices::ApplyStored(PlayerPrefsGame& prefs, Vibration& vibration, AudioMgr* audio) {
    if (audio) audio->SetVolume(AudioMgr::StoredVolume(prefs));
    vibration.SetEnable(Vibration::StoredEnable(prefs));
}

}  // namespace pellorin
