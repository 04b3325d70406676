#include "game/services/PlayerChoices.h"

#include "game/data/PersistenceKey.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/services/AudioMgr.h"
#include "game/services/Vibration.h"

namespace pellorin {

void PlayerChoices::SetVolume(AudioMgr* audio, float value) {
    PlayerPrefsGame::SaveData(PersistenceKey::Volume, value);
    if (audio) audio->SetVolume(value);
}

void PlayerChoices::EnableVibrate(bool enable) {
    PlayerPrefsGame::SaveData(PersistenceKey::Vibrate, enable);
    Vibration::SetEnable(enable);
}

void PlayerChoices::ApplyStored(AudioMgr* audio) {
    if (audio) audio->SetVolume(AudioMgr::StoredVolume());
    Vibration::SetEnable(Vibration::StoredEnable());
}

}  // namespace pellorin
