/*
 * Checks how audio sources and the audio system keep track of what is playing, with and without a
 * device. The AudioSourceTest cases run headless on silent clips, so playback is purely a matter
 * of world time, with 60 frames to the second. The AudioDevice cases open a real SDL_mixer device
 * on the dummy driver and check channels, the hold and voices that wait for a late device; they
 * skip when no device opens. In both, Play only asks for sound, and the state moves on as
 * StepFrames runs.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include "engine/assets/Template.h"
#include "tests/unit/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// The clip's length follows from its sample count: 0.5 s in mono at 44100 Hz is 22050 zero
// samples.
std::shared_ptr<AudioClip> Silence(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, 44100, 1, std::vector<int16_t>(size_t(seconds * 44100), 0));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio = world.AddSubsystem<AudioSystem>(AssetRoot(assets.Root()));
        audio->Init({.headless = true});
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        // One frame passes before each test body, so the source has already been through a frame
        // when a test calls Play.
        world.StepFrames(1);
    }
    // Order matters: the log catcher is built first, so it sees the line written by Init, and it
    // is destroyed last, after the world. The asset folder also outlives the world that reads from
    // it.
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    World world;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> second = Silence("second", 1.0);
};

}  // namespace

TEST_F(AudioSourceTest, HeadlessRunsSilentAfterOneLogLine) {
    EXPECT_FALSE(audio->DeviceOpen());
    EXPECT_EQ(log.Count("audio:"), 1u);
}

TEST_F(AudioSourceTest, ClipStopsPlayingOnceItsLengthHasPassed) {
    source->SetClip(Silence("half", 0.5));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The checks stand one frame to each side of the end. At frame 30 the time would be 0.5 s give
    // or take rounding, and the result would depend on that.
    world.StepFrames(29);  // 0.483 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29.0 / 60.0, 1e-6);
    world.StepFrames(2);  // 0.517 s
    EXPECT_FALSE(source->IsPlaying());
    // A clip that ran out counts as neither playing nor paused.
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    source->SetClip(Silence("half", 0.5));
    source->SetLoop(true);
    source->Play();
    world.StepFrames(75);  // 1.25 s
    EXPECT_TRUE(source->IsPlaying());
    // 1.25 s is two full passes of 0.5 s plus 0.25 s of the third.
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);
    // Switched off mid-pass, the loop plays its current pass to the end.
    source->SetLoop(false);
    // The third pass ends at 1.5 s, between this check at frame 87 and the next at frame 93.
    world.StepFrames(12);  // 1.45 s
    EXPECT_TRUE(source->IsPlaying());
    world.StepFrames(6);  // 1.55 s
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayOrUnPauseResume) {
    source->SetClip(second);
    for (bool usePlay : {false, true}) {
        // Gives both rounds the same start; the first one leaves the source playing at 0.5 s.
        source->Stop();
        source->Play();
        world.StepFrames(15);
        source->Pause();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_TRUE(source->IsPaused());
        // 120 frames are 2 s, twice the clip's length, so time that leaked through the pause would
        // end it.
        world.StepFrames(120);  // a paused clip does not run out
        EXPECT_NEAR(source->Time(), 0.25, 1e-6);
        // Play resumes a paused source just as UnPause does. Only on a source that is already
        // playing does it start over, as checked after the loop.
        if (usePlay)
            source->Play();
        else
            source->UnPause();
        EXPECT_TRUE(source->IsPlaying());
        world.StepFrames(15);
        EXPECT_NEAR(source->Time(), 0.5, 1e-6) << (usePlay ? "Play" : "UnPause");
    }
    // Play on a playing source starts the clip again.
    source->Play();
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
}

TEST_F(AudioSourceTest, StopCutsOneShotsAndRewinds) {
    source->SetClip(second);
    source->Play();
    source->PlayOneShot(Silence("shot", 2.0), 0.6f);
    source->PlayOneShot(Silence("shot2", 2.0));
    // After 0.5 s both shots of 2 s are still sounding, so it is Stop that ends them and not their
    // length.
    world.StepFrames(30);
    ASSERT_EQ(source->OneShotCount(), 2u);
    EXPECT_FLOAT_EQ(source->OneShots()[0].volumeScale, 0.6f);
    source->Stop();
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
}

TEST_F(AudioSourceTest, OneShotsEndOnTheirOwnAndLeaveTheMainClipAlone) {
    source->SetClip(second);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Silence("short", 0.2));
    source->PlayOneShot(nullptr);  // no clip: nothing
    EXPECT_EQ(source->OneShotCount(), 1u);
    // The shot lasts 12 frames, so at frame 13 it is over.
    world.StepFrames(13);  // 0.217 s
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsOneShotsToo) {
    // No main clip is set: pausing has to hold the shots even when there is nothing else to pause.
    source->PlayOneShot(Silence("short", 0.2));
    source->Pause();
    world.StepFrames(60);
    EXPECT_EQ(source->OneShotCount(), 1u);
    source->UnPause();
    world.StepFrames(13);
    EXPECT_EQ(source->OneShotCount(), 0u);
}

TEST_F(AudioSourceTest, MuteKeepsTheClipRunningAndVolumeIsClamped) {
    source->SetClip(second);
    source->Play();
    source->SetMute(true);
    world.StepFrames(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-6);
    // The setter pulls values into 0 to 1 without complaint, whereas a template with an
    // out-of-range volume is refused.
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->Volume(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneAndNoClipDoesNotPlay) {
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(second);
    source->Play();
    // The new clip is not started in place of the old one; that takes another Play.
    source->SetClip(Silence("other", 1.0));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectSilencesIt) {
    source->SetClip(second);
    source->Play();
    source->PlayOneShot(second);
    // Takes effect at once: no frame runs before the checks.
    source->Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 0u);
}

TEST_F(AudioSourceTest, ClipsLoadOnceFromTheirDescriptionWithoutRenderingHeadless) {
    std::string path = assets.Tone("beep", 0.25);
    auto a = audio->LoadClip(path);
    auto b = audio->LoadClip(path);
    // Compares the shared pointers, so both calls must have returned the same clip object.
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a->Length(), 0.25, 1e-6);
    EXPECT_FALSE(a->IsRendered());  // no device: no synthesis needed
    // The frame count is rounded to the nearest: 0.25 * 44100 + 0.5 = 11025.5, cut to 11025.
    EXPECT_EQ(a->Sound().Frames(), size_t(0.25 * 44100 + 0.5));
    EXPECT_THROW(audio->LoadClip("audio/none.json"), AssetError);
}

TEST_F(AudioSourceTest, TemplateFieldsAreRead) {
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    assets.Tone("beep", 0.25);
    assets.Write("speaker.json", R"({"name":"S","components":[{"type":"AudioSource","clip":"audio/beep.json",
        "loop":true,"mute":true,"volume":0.4,"playOnAwake":true}]})");
    assets.Write("loud.json", R"({"name":"S","components":[{"type":"AudioSource","volume":2}]})");
    auto* lib = world.AddSubsystem<TemplateLibrary>(AssetRoot(assets.Root()), &registry);
    SceneObject* obj = lib->Instantiate("speaker.json");
    auto* s = obj->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Clip(), audio->LoadClip("audio/beep.json"));
    EXPECT_TRUE(s->Loop());
    EXPECT_TRUE(s->Mute());
    EXPECT_FLOAT_EQ(s->Volume(), 0.4f);
    world.StepFrames(1);  // plays before its first frame
    EXPECT_TRUE(s->IsPlaying());
    try {
        lib->Validate("loud.json");
        ADD_FAILURE() << "volume 2 accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/components/0/volume");
    }
}

// With SDL's dummy driver a real mixer device opens: voices go to channels, the channels grow when
// more voices sound at once than were allocated, and stopping frees them.
TEST(AudioDevice, VoicesUseMixerChannels) {
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    // Must exist before Init, which opens the device, and must outlive the world, so that the
    // driver variable is restored only after audio has closed.
    audio_test::DriverGuard guard;
    {
        World world;
        auto* audio = world.AddSubsystem<AudioSystem>(AssetRoot(assets.Root()));
        audio->Init({.mixChannels = 2});
        if (!audio->DeviceOpen()) {
            GTEST_SKIP() << "no dummy audio driver";
        }
        auto clip = audio->LoadClip(assets.Tone("beep", 0.5));
        // Waits for the loading work, without which the rendered state checked next would be a
        // race.
        audio->FinishLoading();
        EXPECT_TRUE(clip->IsRendered());  // the worker renders what is loaded while a device is open
        auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        // Four shots and the looping clip make five voices at once, more than the two channels
        // asked for.
        for (int i = 0; i < 4; ++i) source->PlayOneShot(clip);
        EXPECT_GE(audio->MixChannels(), 5);
        EXPECT_EQ(source->OneShotCount(), 4u);
        source->SetVolume(0.5f);
        source->Pause();
        source->UnPause();
        source->Stop();
        world.StepFrames(2);
        EXPECT_FALSE(source->IsPlaying());
        audio->Shutdown();
        EXPECT_FALSE(audio->DeviceOpen());
    }
}

// The hold pauses what sounds, keeps what starts or resumes meanwhile waiting, and gives back exactly
// those voices: a voice its source paused during the hold stays paused.
TEST(AudioDevice, HoldPausesEverythingAndGivesBackOnlyWhatItHeld) {
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    audio_test::DriverGuard guard;
    World world;
    auto* audio = world.AddSubsystem<AudioSystem>(AssetRoot(assets.Root()));
    audio->Init({.mixChannels = 4});
    if (!audio->DeviceOpen()) GTEST_SKIP() << "no dummy audio driver";
    auto clip = audio->LoadClip(assets.Tone("hum", 2.0));
    audio->FinishLoading();
    AudioVoice music = audio->Play(clip, true, 1.0f);
    // Three voices meet the hold in different states: one plays throughout, one is paused before
    // it, and one is paused during it.
    AudioVoice pausedBefore = audio->Play(clip, true, 1.0f);
    audio->Pause(pausedBefore);
    AudioVoice pausedDuring = audio->Play(clip, true, 1.0f);

    audio->HoldAll(true);
    EXPECT_TRUE(audio->Holding());
    EXPECT_TRUE(audio->Held(music));
    // Held means stopped by the hold itself. This voice was already paused by its owner, so the
    // hold has nothing to give back for it.
    EXPECT_FALSE(audio->Held(pausedBefore));
    AudioVoice startedDuring = audio->Play(clip, false, 1.0f);
    EXPECT_TRUE(audio->Held(startedDuring));
    // The voice gets its mixer channel right away, but the channel is paused; asking SDL_mixer
    // directly shows what would really be heard.
    EXPECT_TRUE(Mix_Paused(startedDuring.channel));
    // The voice is already silent through the hold. Pausing it now must be remembered, so that the
    // end of the hold does not start it.
    audio->Pause(pausedDuring);
    audio->Resume(pausedBefore);  // its source lets go while the hold lasts: it waits for the end
    EXPECT_TRUE(Mix_Paused(pausedBefore.channel));

    audio->HoldAll(false);
    EXPECT_FALSE(Mix_Paused(music.channel));
    EXPECT_FALSE(Mix_Paused(startedDuring.channel));
    EXPECT_FALSE(Mix_Paused(pausedBefore.channel));
    EXPECT_TRUE(Mix_Paused(pausedDuring.channel));
    EXPECT_FALSE(audio->Held(music));
}

// A device opened after the first frame: a looping source started before it sounds once its clip is
// ready on the device, one that stopped meanwhile stays silent, and without a device nothing waits on.
TEST(AudioDevice, VoicesAskedForBeforeALateDeviceStartWithIt) {
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    audio_test::DriverGuard guard;
    World world;
    auto* audio = world.AddSubsystem<AudioSystem>(AssetRoot(assets.Root()));
    // Announces that a device will come, so that voices asked for before Init wait for it.
    audio->ExpectDevice();
    auto clip = audio->LoadClip(assets.Tone("music", 1.0));
    auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
    AudioVoice stopped = audio->Play(clip, false, 1.0f);
    EXPECT_TRUE(audio->Waiting(stopped));
    // A voice can be withdrawn while it waits; otherwise it would sound when the device opens.
    audio->Stop(stopped);
    EXPECT_FALSE(audio->Waiting(stopped));
    world.StepFrames(2);
    EXPECT_TRUE(music->IsPlaying());

    audio->Init({.mixChannels = 4});
    if (!audio->DeviceOpen()) GTEST_SKIP() << "no dummy audio driver";
    audio->FinishLoading();
    // The clip is ready on the device after FinishLoading, and this frame gives the waiting music
    // its chance to start.
    world.StepFrames(1);
    EXPECT_TRUE(music->IsPlaying());
    // With -1 SDL_mixer returns the number of channels in use, so a second voice would show up
    // here.
    EXPECT_EQ(Mix_Playing(-1), 1);  // the music; the stopped voice never started

    // Headless: no device comes, so what was asked for is dropped rather than kept waiting.
    audio->Shutdown();
    audio->ExpectDevice();
    AudioVoice never = audio->Play(clip, true, 1.0f);
    EXPECT_TRUE(audio->Waiting(never));
    audio->Init({.headless = true});
    EXPECT_FALSE(audio->Waiting(never));
}
