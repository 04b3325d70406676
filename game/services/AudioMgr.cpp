/*
 * Plays music, loops and one-shot effects over four audio sources. Operations that play, stop or
 * mute go through Source, which loads the clips on first use and gives null for a missing source,
 * so the call then does nothing. Two effect loops run muted from Play_BG on and are switched by
 * mute alone. The volume, music and effects factors are stored apart and combined in ApplyLevels,
 * except that a one-shot takes the effects level at the moment it is started.
 */
#include "game/services/AudioMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/services/SettingManager.h"

namespace pellorin {

namespace {
// Volume scales of the one-shot effects.
constexpr float kPurchaseVolume = 0.6f;
// These scales are multiplied by the effects level in PlayOneShot: with effects at 0.5, a purchase
// sounds at 0.6 * 0.5 = 0.3 of the source's volume.
constexpr float kCrazyVolume = 0.8f;

}  // namespace

void AudioMgr::Awake() {
    EnsureSources();
}

// Fills only the refs that are still empty, so sources named by the template are kept and a second
// call creates nothing.
void AudioMgr::EnsureSources() {
    auto make = [this](engine::Ref<engine::AudioSource>& ref, const char* name, bool loop) {
        if (ref) return;
        engine::SceneObject* obj = GetWorld().CreateObject(name, &Owner());
        auto* s = obj->AddComponent<engine::AudioSource>();
        s->SetLoop(loop);
        ref = s;
    };
    make(bgSource, "bgSource", true);
    make(extraSource, "extraSource", true);
    make(SlowTimeSource, "SlowTimeSource", true);
    make(BonusScore, "BonusScore", true);
}

// Loads the clips before handing out the source. Callers read the clip members after this returns,
// so even the first operation of a session sees loaded clips.
engine::AudioSource* AudioMgr::Source(const engine::Ref<engine::AudioSource>& s) {
    EnsureClips();
    return s.Get();
}

// An empty path gives null silently, while a world without an audio system gives null with a
// warning. A bad description throws through to the caller, which decides whether to absorb it.
AudioMgr::Clip AudioMgr::GetClip(const std::string& path) {
    if (path.empty()) return nullptr;
    engine::AudioSystem* audio = engine::AudioSystem::Of(GetWorld());
    if (!audio) {
        engine::log::Warning("audio: no audio system in this world; " + path + " is not played");
        return nullptr;
    }
    return audio->LoadClip(path);
}

void AudioMgr::LoadClips(const AudioClipSetting& s) {
    // Set before the first load, so clips handed over here are not loaded again by EnsureClips,
    // and a throw part of the way down is not followed by another attempt. Members assigned before
    // the throw keep their clips.
    clipsLoaded_ = true;
    audioGameBG = GetClip(s.audioGameBG);
    audioBG = GetClip(s.audioBG);
    CrazyClip = GetClip(s.CrazyClip);
    SlowClip = GetClip(s.SlowClip);
    PurchaseClip = GetClip(s.PurchaseClip);
    FailClip = GetClip(s.FailClip);
    SuccessClip = GetClip(s.SuccessClip);
    Egg_CrackClip = GetClip(s.Egg_CrackClip);
    ClickClip = GetClip(s.ClickClip);
    CloseClip = GetClip(s.CloseClip);
    UnlockClip = GetClip(s.UnlockClip);
    BurningClip = GetClip(s.BurningClip);
    StartGameClip = GetClip(s.StartGameClip);
    BonusClip = GetClip(s.BonusClip);
    BonusLoopClip = GetClip(s.BonusLoopClip);
    EquipClip = GetClip(s.EquipClip);
    // Cleared so that a repeated call replaces the list instead of adding to it. An empty path in
    // the setting still takes up an entry, as a null clip, which keeps the indices in step with
    // the setting.
    PanClips.clear();
    for (const std::string& p : s.PanClips) PanClips.push_back(GetClip(p));
    BasketClips.clear();
    for (const std::string& p : s.BasketClips) BasketClips.push_back(GetClip(p));
}

// Needs no manager instance, only the audio system, whose cache later serves LoadClips. Nothing is
// caught here, so a bad description reaches the caller, unlike in EnsureClips. The list must name
// the same clips as LoadClips, or a clip left out is first loaded during play.
void AudioMgr::PreloadClips(engine::AudioSystem& audio, const AudioClipSetting& s) {
    std::vector<std::string> all = {s.audioGameBG,   s.audioBG,   s.CrazyClip,     s.SlowClip,
                                    s.PurchaseClip,  s.FailClip,  s.SuccessClip,   s.Egg_CrackClip,
                                    s.ClickClip,     s.CloseClip, s.UnlockClip,    s.BurningClip,
                                    s.StartGameClip, s.BonusClip, s.BonusLoopClip, s.EquipClip};
    all.insert(all.end(), s.PanClips.begin(), s.PanClips.end());
    all.insert(all.end(), s.BasketClips.begin(), s.BasketClips.end());
    for (const std::string& p : all)
        if (!p.empty()) audio.LoadClip(p);
}

void AudioMgr::EnsureClips() {
    if (clipsLoaded_) return;
    clipsLoaded_ = true;  // one attempt: a broken clip is reported once, then the game goes on quietly
    auto* settings = GetWorld().FindComponent<SettingManager>(true);
    if (!settings || !settings->audioSetting) {
        engine::log::Warning("audio: no audio settings in the scene; the game has no sounds");
        return;
    }
    // A bad description ends the loading but not the operation that caused it: clips after the
    // broken one stay as they were, and the caller carries on with what is there.
    try {
        LoadClips(*settings->audioSetting);
    } catch (const engine::AssetError& e) {
        engine::log::Error(std::string("audio: ") + e.what());
    }
}

void AudioMgr::SetVolume(float value) {
    volume = value;
    ApplyLevels();
}

void AudioMgr::SetLevels(float musicLevel, float effectsLevel) {
    // The finite test must come first because std::clamp lets NaN through. So 1.3 becomes 1, -0.2
    // becomes 0, and NaN or an infinity becomes full level.
    auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
    music = level(musicLevel);
    effects = level(effectsLevel);
    ApplyLevels();
}

// Reads the refs directly instead of through Source, so setting a volume does not trigger the
// loading of clips. With volume 1, music 0.5 and effects 0.8, bgSource gets 0.5, both effect loops
// get 0.8, and extraSource stays at 1 with its main clip at 0.5.
void AudioMgr::ApplyLevels() {
    // The menu music and the level loop follow the music level; the effect loops and every one-shot
    // the effects level; the volume (sound on or off) both. The level loop shares extraSource with
    // the one-shots, so there the music level is its main clip's own share.
    if (auto* s = bgSource.Get()) s->SetVolume(volume * music);
    if (auto* s = extraSource.Get()) {
        s->SetVolume(volume);
        s->SetClipVolume(music);
    }
    for (auto* ref : {&SlowTimeSource, &BonusScore})
        if (auto* s = ref->Get()) s->SetVolume(volume * effects);
}

// Also the way back from a level, through Stop_GameBG: muting both loops again silences any that a
// prop had left audible.
void AudioMgr::Play_BG() {
    if (auto* s = Source(bgSource)) {
        s->SetClip(audioBG);
        s->Play();
    }
    if (auto* s = Source(SlowTimeSource)) {
        s->SetClip(SlowClip);
        s->SetLoop(true);
        s->SetMute(true);
        s->Play();
    }
    if (auto* s = Source(BonusScore)) {
        s->SetClip(BonusLoopClip);
        s->SetLoop(true);
        s->SetMute(true);
        s->Play();
    }
    // Only the loop flag is set here; the clip and the playback of the level loop belong to
    // Play_GameBG.
    if (auto* s = Source(extraSource)) s->SetLoop(true);
}

void AudioMgr::Stop_BG() {
    if (auto* s = Source(bgSource)) s->Stop();
}

void AudioMgr::Play_GameBG() {
    if (auto* s = Source(extraSource)) {
        s->SetClip(audioGameBG);
        s->SetLoop(true);
        s->Play();
    }
    Stop_BG();
}

void AudioMgr::Stop_GameBG() {
    if (auto* s = Source(extraSource)) s->Stop();
    Play_BG();
}

void AudioMgr::Pause_GameBG() {
    if (auto* s = Source(extraSource)) s->Pause();
}

// Sets no clip, so it depends on the one Play_GameBG put on the source.
void AudioMgr::Restore_GameBG() {
    if (auto* s = Source(extraSource)) s->Play();
}

// Changes nothing but the mute, so the loop is heard only if Play_BG has started it before. The
// same holds for PlayBonusLoop.
void AudioMgr::PlayTimeSlow(bool isPlay) {
    if (auto* s = Source(SlowTimeSource)) s->SetMute(!isPlay);
}

void AudioMgr::PlayBonusLoop(bool isPlay) {
    if (auto* s = Source(BonusScore)) s->SetMute(!isPlay);
}

// The sound on/off volume is already on the source through ApplyLevels, so only the effects level
// is multiplied in; adding `volume` here would apply it twice.
void AudioMgr::PlayOneShot(const Clip& clip, float scale) {
    if (auto* s = Source(extraSource)) s->PlayOneShot(clip, scale * effects);
}

// Unlike the shared clips, a path is looked up on every call, so a broken one logs an error each
// time it is played. The error stops here and the game goes on.
void AudioMgr::PlayOneShot(const std::string& clipPath, float scale) {
    if (clipPath.empty()) return;
    Clip clip;
    try {
        clip = GetClip(clipPath);
    } catch (const engine::AssetError& e) {
        engine::log::Error(std::string("audio: ") + e.what());
        return;
    }
    PlayOneShot(clip, scale);
}

// With four clips the draw is Range(0, 3), which gives 0, 1 or 2; with one clip it is Range(0, 0),
// which gives 0.
void AudioMgr::PlayVariant(const std::vector<Clip>& clips) {
    // Must run before the emptiness test: the loading inside PlayOneShot would come too late for a
    // list not filled yet.
    EnsureClips();
    if (clips.empty()) return;
    // The last clip of the list is never drawn (a lone clip is still played).
    int index = (random ? *random : ownRandom_).Range(0, int(clips.size()) - 1);
    PlayOneShot(clips[size_t(index)], 1.0f);
}

void AudioMgr::PlayPanClip() {
    PlayVariant(PanClips);
}
void AudioMgr::PlayBasketClip() {
    PlayVariant(BasketClips);
}

void AudioMgr::PlayPurchase() {
    EnsureClips();
    PlayOneShot(PurchaseClip, kPurchaseVolume);
}
void AudioMgr::PlayCrazy() {
    EnsureClips();
    PlayOneShot(CrazyClip, kCrazyVolume);
}
void AudioMgr::PlayFail() {
    EnsureClips();
    PlayOneShot(FailClip, 1.0f);
}
void AudioMgr::PlaySuccess() {
    EnsureClips();
    PlayOneShot(SuccessClip, 1.0f);
}
void AudioMgr::PlayEgg_Crack() {
    EnsureClips();
    PlayOneShot(Egg_CrackClip, 1.0f);
}
void AudioMgr::PlayClick() {
    EnsureClips();
    PlayOneShot(ClickClip, 1.0f);
}
void AudioMgr::PlayClose() {
    EnsureClips();
    PlayOneShot(CloseClip, 1.0f);
}
void AudioMgr::PlayUnlock() {
    EnsureClips();
    PlayOneShot(UnlockClip, 1.0f);
}
void AudioMgr::PlayBurning() {
    EnsureClips();
    PlayOneShot(BurningClip, 1.0f);
}
void AudioMgr::PlayStartGame() {
    EnsureClips();
    PlayOneShot(StartGameClip, 1.0f);
}
void AudioMgr::PlayBonusClip() {
    EnsureClips();
    PlayOneShot(BonusClip, 1.0f);
}
void AudioMgr::PlayEquip() {
    EnsureClips();
    PlayOneShot(EquipClip, 1.0f);
}

// Turns any stored amount into on or off: 0.3 gives 1 and 0 gives 0. The marker for "nothing
// stored" is tested separately, so a fresh store means sound on whatever number the marker is.
float AudioMgr::StoredVolume(PlayerPrefsGame& prefs) {
    float stored = prefs.GetDataFloat(PersistenceKey::Volume, PlayerPrefsGame::DefaultFloat);
    return (PlayerPrefsGame::IsEmpty(stored) || stored > 0.0f) ? 1.0f : 0.0f;
}

// A source named in the template keeps its own loop setting, since EnsureSources skips it. Play_BG
// turns looping on for the other three sources but not for bgSource, so the template decides
// whether the menu music repeats.
void AudioMgr::ReadFields(AudioMgr& m, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
    engine::ReadComponentRef(m.bgSource, m, r, "bgSource", ctx, "AudioSource");
    engine::ReadComponentRef(m.extraSource, m, r, "extraSource", ctx, "AudioSource");
    engine::ReadComponentRef(m.SlowTimeSource, m, r, "SlowTimeSource", ctx, "AudioSource");
    engine::ReadComponentRef(m.BonusScore, m, r, "BonusScore", ctx, "AudioSource");
}

void RegisterAudioMgrComponent(engine::ComponentRegistry& registry) {
    registry.Register<AudioMgr>("AudioMgr", &AudioMgr::ReadFields);
}

}  // namespace pellorin
