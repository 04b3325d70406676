#pragma once
// The game's sound: the menu and level music, the slow-time and bonus loops that run muted until
// their prop is active, and every one-shot effect, over four audio sources.
//
//   bgSource        menu music
//   extraSource     the in-level loop and every one-shot (stopping the level loop cuts them too)
//   SlowTimeSource  slow-time loop, muted unless slow time is on
//   BonusScore      bonus loop, muted unless the score multiplier is on
//
// Clips come from the audio settings asset (paths of descriptions in assets/audio/). When the clips
// were not handed over with LoadClips, the first operation takes them from the scene's settings
// manager. Sources not set by the template are created as child objects at Awake.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/settings/AudioSetting.h"

namespace engine {
class ComponentRegistry;
}

namespace pellorin {

class PlayerPrefsGame;

class AudioMgr : public engine::Component {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    Clip audioGameBG;
    Clip audioBG;
    Clip CrazyClip, SlowClip, PurchaseClip, FailClip, SuccessClip, Egg_CrackClip, ClickClip, CloseClip,
        UnlockClip, BurningClip, StartGameClip, BonusClip, BonusLoopClip, EquipClip;
    std::vector<Clip> PanClips;
    std::vector<Clip> BasketClips;

    engine::Ref<engine::AudioSource> bgSource;
    engine::Ref<engine::AudioSource> extraSource;
    engine::Ref<engine::AudioSource> SlowTimeSource;
    engine::Ref<engine::AudioSource> BonusScore;

    // The last volume set (sound on 1, off 0).
    float volume = 1.0f;
    // The player's levels of the music and of the effects, 0..1.
    float music = 1.0f;
    float effects = 1.0f;

    void Awake() override;

    // Takes every clip of the setting (through the world's AudioSystem cache when there is one).
    // Throws engine::AssetError for a bad description.
    void LoadClips(const AudioClipSetting& setting);
    // Renders and caches every clip of the setting ahead of play (for start-up, where a bad
    // description can still stop the game with a clear message).
    static void PreloadClips(engine::AudioSystem& audio, const AudioClipSetting& setting);
    // A clip by its path (an item's hit sound); nullptr for "". AssetError for a bad description.
    Clip GetClip(const std::string& path);

    // Stores `volume` and sets it on all four sources.
    void SetVolume(float volume);
    // Sets the music and effects levels (each clamped to 0..1) under the volume.
    void SetLevels(float music, float effects);
    // Menu music on; both effect loops restarted, looping and muted; extraSource set to loop.
    void Play_BG();
    void Stop_BG();
    // The in-level loop on extraSource, then the menu music off.
    void Play_GameBG();
    // extraSource stopped (one-shots too), then Play_BG.
    void Stop_GameBG();
    void Pause_GameBG();
    void Restore_GameBG();
    void PlayTimeSlow(bool isPlay);
    void PlayBonusLoop(bool isPlay);
    void PlayOneShot(const Clip& clip, float volume);
    // Item sounds name their clip by path.
    void PlayOneShot(const std::string& clipPath, float volume);
    // A pat / basket clip at an index drawn from 0 to count − 2 (a single clip is always the one).
    void PlayPanClip();
    void PlayBasketClip();

    void PlayPurchase();
    void PlayCrazy();
    void PlayFail();
    void PlaySuccess();
    void PlayEgg_Crack();
    void PlayClick();
    void PlayClose();
    void PlayUnlock();
    void PlayBurning();
    void PlayStartGame();
    void PlayBonusClip();
    void PlayEquip();

    // The volume the stored settings ask for: 1 when no volume is stored or it is above 0, else 0
    // (sound is on or off).
    static float StoredVolume(PlayerPrefsGame& prefs);

    static void ReadFields(AudioMgr& m, const engine::JsonReader& r, const engine::TemplateContext& ctx);

    // Where the variant clips are drawn from: the world's source, given by the game's root; none: a
    // source of this manager's own.
    engine::Random* random = nullptr;

  private:
    engine::Random ownRandom_{1};
    void EnsureClips();
    void EnsureSources();
    void ApplyLevels();
    void PlayVariant(const std::vector<Clip>& clips);
    engine::AudioSource* Source(const engine::Ref<engine::AudioSource>& s);

    bool clipsLoaded_ = false;
};

// Registers "AudioMgr" (fields "bgSource", "extraSource", "SlowTimeSource", "BonusScore": paths of
// objects of the same template that carry an AudioSource; each may be left out).
void RegisterAudioMgrComponent(engine::ComponentRegistry& registry);

}  // namespace pellorin
