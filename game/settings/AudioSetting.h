#pragma once
// Audio data: the per-item hit sound record and the clips that the audio manager plays. A clip is a
// path below the asset root; "" means no clip (silent).
#include <string>
#include <vector>

#include "game/settings/SettingsCommon.h"

namespace pellorin {

// Hit sound of an item kind: `clip` is played once when the item is hit (when set).
struct SoundSetting {
    float lifeTime = 0.0f;
    std::string clip;
};

// The clips of the audio manager, one member per clip it plays.
struct AudioClipSetting {
    std::string name;
    std::string audioGameBG;  // in-level background loop
    std::string audioBG;      // menu background music
    std::string CrazyClip;
    std::string SlowClip;
    std::string PurchaseClip;
    std::string FailClip;
    std::string SuccessClip;
    std::string Egg_CrackClip;
    std::string ClickClip;
    std::string CloseClip;
    std::string UnlockClip;
    std::string BurningClip;
    std::string StartGameClip;
    std::string BonusClip;
    std::string BonusLoopClip;
    std::string EquipClip;
    std::vector<std::string> PanClips;     // pat hit variants
    std::vector<std::string> BasketClips;  // basket hit variants
};

// `lifeTime` is required; `clip` may be left out or "" for a silent item.
SoundSetting ReadSoundSetting(const engine::JsonReader& r, const engine::AssetRoot& assets);
// Every clip may be left out (no sound yet); a named clip must exist.
AudioClipSetting ReadAudioClipSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
