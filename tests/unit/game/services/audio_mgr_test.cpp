/*
 * Checks the audio manager against a headless audio system playing short test tones, then the
 * reading of stored sound and vibration settings. The manager spreads its sounds over four
 * sources: menu music on one, the level loop and the one-shots together on a second, and two
 * effect loops that keep running and are only muted or unmuted. Tests call the manager and then
 * inspect those sources, stepping the world's frames where playing time has to pass. The settings
 * tests need no world, just a preferences store in a temporary folder and a fake phone.
 */
#include "game/services/AudioMgr.h"

#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "game/data/PlayerPrefsGame.h"
#include "game/services/Vibration.h"
#include "tests/unit/engine/audio/AudioTestSupport.h"

using namespace pellorin;

namespace {

class AudioMgrTest : public ::testing::Test {
  protected:
    // The audio system is set up before the manager is created, and the clips are handed over
    // before its first use, which would otherwise look for settings in the scene. No fail clip is
    // set; the one-shot test relies on that.
    void SetUp() override {
        audio = world.AddSubsystem<engine::AudioSystem>(engine::AssetRoot(assets.Root()));
        audio->Init({.headless = true});
        setting.audioBG = assets.Tone("menu", 20.0);
        setting.audioGameBG = assets.Tone("level", 18.0);
        setting.SlowClip = assets.Tone("slow", 4.0);
        setting.BonusLoopClip = assets.Tone("bonus_loop", 3.0);
        setting.PurchaseClip = assets.Tone("purchase", 0.5);
        setting.ClickClip = assets.Tone("click", 0.05);
        setting.CrazyClip = assets.Tone("crazy", 1.0);
        // The list sizes matter to the variant test: with the last entry never drawn, two clips
        // leave one candidate and three leave two.
        setting.PanClips = {assets.Tone("pat_1", 0.1), assets.Tone("pat_2", 0.1)};
        setting.BasketClips = {assets.Tone("basket_1", 0.1), assets.Tone("basket_2", 0.1),
                               assets.Tone("basket_3", 0.1)};
        mgr = world.CreateObject("AudioMgr")->AddComponent<AudioMgr>();
        mgr->LoadClips(setting);
        world.StepFrames(1);
    }
    engine::AudioSource& Bg() { return *mgr->bgSource; }
    engine::AudioSource& Extra() { return *mgr->extraSource; }
    engine::AudioSource& Slow() { return *mgr->SlowTimeSource; }
    engine::AudioSource& Bonus() { return *mgr->BonusScore; }

    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    // Declared after the log catcher and the assets, so it is destroyed before them and the tone
    // files outlive the audio system that uses them.
    engine::World world;
    engine::AudioSystem* audio = nullptr;
    AudioClipSetting setting;
    // A plain pointer to a component attached in the world; the fixture never deletes it, and it
    // must not be used once the world is gone.
    AudioMgr* mgr = nullptr;
};

}  // namespace

TEST_F(AudioMgrTest, MenuMusicStartsWithBothEffectLoopsRunningMuted) {
    mgr->Play_BG();
    EXPECT_TRUE(Bg().IsPlaying());
    EXPECT_EQ(Bg().Clip(), mgr->audioBG);
    // Both loops start together with the menu music and stay silent through mute alone, so turning
    // an effect on later does not have to start a clip.
    for (engine::AudioSource* s : {&Slow(), &Bonus()}) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_TRUE(s->Loop());
        EXPECT_TRUE(s->Mute());
    }
    EXPECT_EQ(Slow().Clip(), mgr->SlowClip);
    EXPECT_EQ(Bonus().Clip(), mgr->BonusLoopClip);
    EXPECT_TRUE(Extra().Loop());
    // Music loops go on past their length.
    world.StepFrames(60 * 25);
    // 60 * 25 = 1500 frames are 25 seconds at 60 frames a second: beyond the 20 second menu tone
    // and six times through the 4 second slow tone. A source that did not loop would have stopped.
    EXPECT_TRUE(Bg().IsPlaying());
    EXPECT_TRUE(Slow().IsPlaying());
}

TEST_F(AudioMgrTest, LevelMusicReplacesTheMenuMusicAndLeavingCutsItsOneShots) {
    mgr->Play_BG();
    mgr->Play_GameBG();
    EXPECT_FALSE(Bg().IsPlaying());
    EXPECT_TRUE(Extra().IsPlaying());
    EXPECT_EQ(Extra().Clip(), mgr->audioGameBG);
    mgr->PlayTimeSlow(true);
    EXPECT_FALSE(Slow().Mute());
    mgr->PlayCrazy();
    mgr->PlayOneShot(mgr->ClickClip, 1.0f);
    // Only the crazy and click sounds count. PlayTimeSlow unmuted a loop on another source and
    // added no one-shot.
    EXPECT_EQ(Extra().OneShotCount(), 2u);

    mgr->Pause_GameBG();
    EXPECT_FALSE(Extra().IsPlaying());
    // Half a second passes while paused. No frame ran between starting and pausing the level
    // music, so its position must still be about 0; had it kept running it would be near 0.5.
    world.StepFrames(30);
    mgr->Restore_GameBG();
    EXPECT_TRUE(Extra().IsPlaying());
    EXPECT_NEAR(Extra().Time(), 0.0, 0.02);  // resumed where it was paused

    mgr->Stop_GameBG();
    EXPECT_FALSE(Extra().IsPlaying());
    // The crazy tone lasts a second and only half a second has passed, so it cannot have ended by
    // itself: a count of zero shows that Stop_GameBG cut it.
    EXPECT_EQ(Extra().OneShotCount(), 0u);
    EXPECT_TRUE(Bg().IsPlaying());
    EXPECT_TRUE(Slow().Mute());  // the loops restart muted
    EXPECT_TRUE(Bonus().Mute());
}

TEST_F(AudioMgrTest, EffectLoopsAreUnmutedOnlyWhileNeeded) {
    mgr->Play_BG();
    mgr->PlayBonusLoop(true);
    EXPECT_FALSE(Bonus().Mute());
    EXPECT_TRUE(Bonus().IsPlaying());
    // Switching off only mutes. The slow loop below is checked for the same rule: muted, yet still
    // playing.
    mgr->PlayBonusLoop(false);
    EXPECT_TRUE(Bonus().Mute());
    mgr->PlayTimeSlow(true);
    mgr->PlayTimeSlow(false);
    EXPECT_TRUE(Slow().Mute());
    EXPECT_TRUE(Slow().IsPlaying());
}

TEST_F(AudioMgrTest, OneShotsUseTheirVolumeScales) {
    mgr->PlayPurchase();
    mgr->PlayCrazy();
    mgr->PlayClick();
    mgr->PlayFail();  // no clip in this setting: nothing
    // The list keeps the order of the calls, which the indexes below depend on. PlayFail adds no
    // entry, so three remain from four calls.
    auto shots = Extra().OneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, mgr->PurchaseClip);
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 0.6f);
    EXPECT_FLOAT_EQ(shots[1].volumeScale, 0.8f);
    EXPECT_FLOAT_EQ(shots[2].volumeScale, 1.0f);
}

TEST_F(AudioMgrTest, TheLastVariantIsNeverDrawn) {
    std::set<engine::AudioClip*> pats, baskets;
    // Sixty rounds make it practically certain that both permitted basket clips turn up, as the
    // exact set comparison below requires. A draw that could reach the last entry would almost
    // surely show in the same number.
    for (int i = 0; i < 60; ++i) {
        mgr->PlayPanClip();
        mgr->PlayBasketClip();
        for (auto& s : Extra().OneShots())
            (s.clip->Name().find("pat") != std::string::npos ? pats : baskets).insert(s.clip.get());
        // Stopping also clears the one-shots, so each round looks at its own two sounds only, and
        // the count after the loop starts from zero.
        Extra().Stop();
    }
    EXPECT_EQ(pats, (std::set<engine::AudioClip*>{mgr->PanClips[0].get()}));
    EXPECT_EQ(baskets, (std::set<engine::AudioClip*>{mgr->BasketClips[0].get(), mgr->BasketClips[1].get()}));
    // A single clip is still played; an empty list plays nothing.
    mgr->PanClips.resize(1);
    mgr->BasketClips.clear();
    mgr->PlayPanClip();
    mgr->PlayBasketClip();
    EXPECT_EQ(Extra().OneShotCount(), 1u);
}

TEST_F(AudioMgrTest, SetVolumeReachesAllFourSources) {
    mgr->Play_BG();
    mgr->SetVolume(0.0f);
    EXPECT_EQ(mgr->volume, 0.0f);
    for (engine::AudioSource* s : {&Bg(), &Extra(), &Slow(), &Bonus()}) EXPECT_EQ(s->Volume(), 0.0f);
    mgr->SetVolume(1.0f);
    for (engine::AudioSource* s : {&Bg(), &Extra(), &Slow(), &Bonus()}) EXPECT_EQ(s->Volume(), 1.0f);
    // Muted loops stay muted whatever the volume.
    EXPECT_TRUE(Slow().Mute());
}

// The music level reaches the menu music and the level loop (the main clip of the source the
// one-shots share), the effects level the effect loops and every one-shot; sound off silences both.
TEST_F(AudioMgrTest, TheMusicAndEffectsLevelsReachTheirOwnSounds) {
    mgr->Play_BG();
    mgr->SetLevels(0.4f, 0.5f);
    EXPECT_FLOAT_EQ(Bg().Volume(), 0.4f);
    // This source carries the level loop and the one-shots, so lowering its own volume would
    // change both. The music level therefore goes to the clip volume, and the effects level is
    // multiplied into each one-shot: the click's 1.0 * 0.5 = 0.5 below.
    EXPECT_FLOAT_EQ(Extra().Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Extra().ClipVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Slow().Volume(), 0.5f);
    EXPECT_FLOAT_EQ(Bonus().Volume(), 0.5f);
    mgr->PlayClick();
    ASSERT_FALSE(Extra().OneShots().empty());
    EXPECT_FLOAT_EQ(Extra().OneShots().back().volumeScale, 0.5f);
    mgr->SetVolume(0.0f);
    for (engine::AudioSource* s : {&Bg(), &Extra(), &Slow(), &Bonus()}) EXPECT_EQ(s->Volume(), 0.0f);
    // Out of range or not a number: held to 0..1, a broken value plays at full level.
    mgr->SetVolume(1.0f);
    // NaN compares false with every number, so an ordinary clamp does not settle it and it needs a
    // rule of its own. The overall volume was put back to 1 first; left at 0 it would hide both
    // results.
    mgr->SetLevels(7.0f, std::nanf(""));
    EXPECT_FLOAT_EQ(Bg().Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Slow().Volume(), 1.0f);
}

TEST_F(AudioMgrTest, ItemSoundsPlayByPathAndBadOnesAreReported) {
    mgr->PlayOneShot(assets.Tone("cluck", 0.3), 0.6f);
    // An empty path is skipped quietly, so the count stays at the one tone played before it.
    mgr->PlayOneShot(std::string(), 0.6f);
    EXPECT_EQ(Extra().OneShotCount(), 1u);
    // The file is valid JSON with a wave name the loader does not know. The report has to give the
    // place inside the file, and no one-shot may be added.
    assets.Write("audio/broken.json", R"({"voices":[{"wave":"kazoo","freq":1}]})");
    mgr->PlayOneShot(std::string("audio/broken.json"), 0.6f);
    EXPECT_EQ(Extra().OneShotCount(), 1u);
    EXPECT_EQ(log.Count("/voices/0/wave"), 1u);
}

TEST_F(AudioMgrTest, ClipsComeFromTheScenesSettingsWhenNotHandedOver) {
    // No settings manager in this world: the first use reports it once and the game stays silent.
    auto* other = world.CreateObject("Other")->AddComponent<AudioMgr>();
    // Called twice on purpose: a single report shows that the failed search is remembered and not
    // repeated for each sound.
    other->PlayClick();
    other->PlayClick();
    EXPECT_EQ(log.Count("no audio settings"), 1u);
    EXPECT_EQ(other->extraSource->OneShotCount(), 0u);
}

// ---------------------------------------------------------------- stored settings

namespace {
class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = engine::PrefsStore::Open(assets.Root() / engine::PrefsStore::kFileName);
        prefs.Open(store);
        prefs.SetTestMode(false);
    }
    // Closes the preferences while the store and its folder still exist; the members are destroyed
    // only afterwards, the folder last because it is declared first.
    void TearDown() override {
        prefs.Close();
    }
    audio_test::TempAssets assets;
    std::shared_ptr<engine::PrefsStore> store;
    PlayerPrefsGame prefs;
    Vibration vibration;
};

// Stands in for a phone's vibration hardware. Timed calls are kept with their lengths and default
// ones are only counted, so a test can tell which of the two paths was taken.
struct FakePhone : Vibration::Device {
    bool IsMobile() const override { return true; }
    void Vibrate(long ms) override { timed.push_back(ms); }
    void VibrateDefault() override { ++defaults; }
    std::vector<long> timed;
    int defaults = 0;
};
}  // namespace

TEST_F(StoredSettingsTest, StoredVolumeIsOnOrOff) {
    EXPECT_EQ(AudioMgr::StoredVolume(prefs), 1.0f);  // nothing stored: sound on
    struct Case {
        float stored;
        float applied;
    };
    // The stored number works as a switch, not as a level: 0.5 is above zero and gives full
    // volume, while 0 and -2 both give silence.
    for (Case c : {Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{-2.0f, 0.0f}}) {
        prefs.SaveData(PersistenceKey::Volume, c.stored);
        EXPECT_EQ(AudioMgr::StoredVolume(prefs), c.applied) << c.stored;
    }
}

TEST_F(StoredSettingsTest, StoredVibrationIsOnUnlessFalse) {
    EXPECT_TRUE(Vibration::StoredEnable(prefs));  // nothing stored
    prefs.SaveData(PersistenceKey::Vibrate, false);
    EXPECT_FALSE(Vibration::StoredEnable(prefs));
    prefs.SaveData(PersistenceKey::Vibrate, true);
    EXPECT_TRUE(Vibration::StoredEnable(prefs));
}

TEST_F(StoredSettingsTest, VibrationIsGatedByTheFlagAndThePlatform) {
    // This desktop is no phone: nothing vibrates, the flag is still kept.
    EXPECT_FALSE(vibration.IsOnMobile());
    // IsEnable needs both the flag and a phone. It is false here for lack of a phone, and turns
    // true below once a device is set, without any call to SetEnable.
    EXPECT_FALSE(vibration.IsEnable());
    vibration.Vibrate(80);
    vibration.Vibrate();

    // The test keeps its own shared pointer so that it can read the recorded calls after handing
    // the device over.
    auto phone = std::make_shared<FakePhone>();
    vibration.SetDevice(phone);
    EXPECT_TRUE(vibration.IsEnable());
    vibration.Vibrate(15);
    vibration.SetEnable(false);
    EXPECT_FALSE(vibration.IsEnable());
    vibration.Vibrate(100);  // switched off: nothing
    vibration.Vibrate();     // the feedback vibration is not gated
    // Only the 15 ms call came while a phone was set and the flag was on. The calls made before
    // SetDevice never reached this phone, so the untimed count is 1 and not 2.
    EXPECT_EQ(phone->timed, std::vector<long>{15});
    EXPECT_EQ(phone->defaults, 1);
}
