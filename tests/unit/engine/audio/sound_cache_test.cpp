// The sound cache on disk, and the worker that fills it: a second start renders nothing, and a sound
// asked for before it is ready plays once it is.
#include "engine/audio/SoundCache.h"

#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "tests/unit/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

RenderedSound Ramp(int frames, int channels) {
    RenderedSound s;
    s.channels = channels;
    s.loop = true;
    s.peakBeforeLimiter = 0.5f;
    for (int i = 0; i < frames * channels; ++i) s.samples.push_back(int16_t(i * 7 - 3000));
    return s;
}

void ExpectSame(const RenderedSound& a, const RenderedSound& b) {
    EXPECT_EQ(a.sampleRate, b.sampleRate);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.loop, b.loop);
    EXPECT_EQ(a.peakBeforeLimiter, b.peakBeforeLimiter);
    EXPECT_EQ(a.samples, b.samples);
}

// Sets an environment variable for the test's length (nullptr: unset).
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* v = getenv(name)) saved_ = v, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_.c_str(), saved_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_, saved_;
    bool had_ = false;
};

}  // namespace

TEST(SoundCache, StoresAndLoadsASoundUnderItsKey) {
    audio_test::TempAssets dir;
    SoundCache cache(dir.Root() / "cache");
    const RenderedSound sound = Ramp(1000, 2);
    EXPECT_FALSE(cache.Load("key one"));
    EXPECT_FALSE(cache.Store("key one", sound));
    auto back = cache.Load("key one");
    ASSERT_TRUE(back);
    ExpectSame(*back, sound);
    EXPECT_FALSE(cache.Load("key two"));
    // Only the finished file is left behind, no temporary one.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Root() / "cache" / "sounds")) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".pcm");
    }
    EXPECT_EQ(files, 1);
}

// A file that is not exactly what Store wrote for this key is never taken for the sound.
TEST(SoundCache, DamagedOrForeignFilesReadAsMissing) {
    audio_test::TempAssets dir;
    SoundCache cache(dir.Root());
    const std::string key = "synth 1\n{\"kind\":\"sound\"}";
    ASSERT_FALSE(cache.Store(key, Ramp(500, 1)));
    const std::filesystem::path file = cache.FileFor(key);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto rewrite = [&](const std::string& content) { std::ofstream(file, std::ios::binary) << content; };
    struct Case {
        const char* what;
        std::string content;
    };
    std::string otherKey = bytes;
    otherKey[16] ^= 1;  // a byte of the stored key: another description that hashed alike
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", bytes.substr(0, bytes.size() - 3)},
        {"longer", bytes + "x"},
        {"another key", otherKey},
        {"not ours", std::string(bytes.size(), 'z')},
    };
    for (const Case& c : cases) {
        rewrite(c.content);
        EXPECT_FALSE(cache.Load(key)) << c.what;
    }
    rewrite(bytes);
    EXPECT_TRUE(cache.Load(key));
}

TEST(SoundCache, AnEmptyFolderTurnsItOff) {
    SoundCache off{std::filesystem::path()};
    EXPECT_FALSE(off.Enabled());
    EXPECT_FALSE(off.Store("k", Ramp(10, 1)));
    EXPECT_FALSE(off.Load("k"));
}

TEST(SoundCache, AFolderThatCannotBeMadeIsReported) {
    audio_test::TempAssets dir;
    dir.Write("audio/plain-file", "x");
    SoundCache cache(dir.Root() / "audio" / "plain-file");
    auto err = cache.Store("k", Ramp(10, 1));
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("plain-file"), std::string::npos) << *err;
}

TEST(SoundCache, KeysFollowTheContentAndTheSynthesiserVersion) {
    const Json a = Json::parse(R"({"kind":"sound","voices":[]})");
    const Json b = Json::parse(R"({"kind":"sound","voices":[],"gain":0.5})");
    const Json a2 = Json::parse("{ \"kind\" : \"sound\",\n \"voices\" : [ ] }");
    EXPECT_EQ(SoundKey(a), SoundKey(a2));  // layout of the file does not matter
    EXPECT_NE(SoundKey(a), SoundKey(b));
    EXPECT_NE(SoundKey(a).find("synth " + std::to_string(kSynthVersion)), std::string::npos);
    EXPECT_EQ(HashHex(SoundKey(a)).size(), 16u);
    EXPECT_NE(HashHex(SoundKey(a)), HashHex(SoundKey(b)));
}

TEST(SoundCache, UserFolderComesFromXdgCacheHomeThenHome) {
    {
        EnvGuard xdg("XDG_CACHE_HOME", "/tmp/xdg-cache");
        EnvGuard home("HOME", "/home/player");
        EXPECT_EQ(UserCacheFolder("pellorin"), std::filesystem::path("/tmp/xdg-cache/pellorin"));
    }
    {
        // A relative XDG_CACHE_HOME is to be ignored, as the base directory rules say.
        EnvGuard xdg("XDG_CACHE_HOME", "relative/cache");
        EnvGuard home("HOME", "/home/player");
        EXPECT_EQ(UserCacheFolder("pellorin"), std::filesystem::path("/home/player/.cache/pellorin"));
    }
    {
        EnvGuard xdg("XDG_CACHE_HOME", nullptr);
        EnvGuard home("HOME", nullptr);
        EXPECT_TRUE(UserCacheFolder("pellorin").empty());
    }
}

namespace {

// A world with a real (dummy-driver) device whose sounds are kept in `cache`.
struct DeviceWorld {
    DeviceWorld(const audio_test::TempAssets& assets, const std::filesystem::path& cache) {
        audio = world.AddSubsystem<AudioSystem>(AssetRoot(assets.Root()));
        audio->Init({.mixChannels = 4, .cacheFolder = cache});
    }
    World world;
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST(AudioLoading, ASecondStartRendersNothingAndSaysSo) {
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    audio_test::DriverGuard driver;
    const auto cache = assets.Root() / "cache";
    const std::vector<std::string> paths = {assets.Tone("a", 0.2), assets.Tone("b", 0.4), assets.Tone("c", 0.1)};
    std::vector<std::vector<int16_t>> first;
    {
        DeviceWorld w(assets, cache);
        if (!w.audio->DeviceOpen()) GTEST_SKIP() << "no dummy audio driver";
        for (auto& p : paths) w.audio->LoadClip(p);
        w.audio->FinishLoading();
        EXPECT_EQ(w.audio->RenderedClips(), 3);
        EXPECT_EQ(w.audio->CacheLoadedClips(), 0);
        for (auto& p : paths) first.push_back(w.audio->LoadClip(p)->Sound().samples);
    }
    EXPECT_EQ(log.Count("sounds ready: 3 rendered, 0 loaded from the cache"), 1u);
    {
        DeviceWorld w(assets, cache);
        for (auto& p : paths) w.audio->LoadClip(p);
        w.audio->FinishLoading();
        EXPECT_EQ(w.audio->RenderedClips(), 0);
        EXPECT_EQ(w.audio->CacheLoadedClips(), 3);
        for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(w.audio->LoadClip(paths[i])->Sound().samples, first[i]);
    }
    EXPECT_EQ(log.Count("sounds ready: 0 rendered, 3 loaded from the cache"), 1u);
    // A changed description is a different sound: rendered anew, the others still come from the cache.
    assets.Write("audio/b.json", R"({"kind":"sound","length":0.4,"voices":[{"wave":"square","freq":220,"duration":0.4}]})");
    {
        DeviceWorld w(assets, cache);
        for (auto& p : paths) w.audio->LoadClip(p);
        w.audio->FinishLoading();
        EXPECT_EQ(w.audio->RenderedClips(), 1);
        EXPECT_EQ(w.audio->CacheLoadedClips(), 2);
        EXPECT_NE(w.audio->LoadClip(paths[1])->Sound().samples, first[1]);
    }
}

namespace {

// A device whose worker starts nothing until the test lets it.
class HeldLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!w.audio->DeviceOpen()) GTEST_SKIP() << "no dummy audio driver";
        w.audio->HoldLoading(true);
    }
    audio_test::LogCatcher log;
    audio_test::TempAssets assets;
    audio_test::DriverGuard driver;
    DeviceWorld w{assets, {}};
};

}  // namespace

// Played before its clip is ready, a voice waits (its controls apply meanwhile) and starts when the
// clip is; a waiting voice that is stopped never sounds.
TEST_F(HeldLoading, AVoiceAskedForBeforeItsClipIsReadyPlaysOnceItIs) {
    auto clip = w.audio->LoadClip(assets.Tone("late", 1.0));
    AudioVoice plays = w.audio->Play(clip, true, 1.0f);
    AudioVoice stopped = w.audio->Play(clip, false, 1.0f);
    AudioVoice paused = w.audio->Play(clip, false, 1.0f);
    for (const AudioVoice& v : {plays, stopped, paused}) {
        EXPECT_TRUE(v.Valid());
        EXPECT_TRUE(w.audio->Waiting(v));
        EXPECT_TRUE(w.audio->Sounding(v));  // as far as its source is concerned it plays
    }
    w.audio->Stop(stopped);
    w.audio->Pause(paused);
    w.audio->SetVolume(plays, 0.5f);
    w.world.StepFrames(3);
    EXPECT_TRUE(w.audio->Waiting(plays));  // nothing is ready while loading is held
    EXPECT_FALSE(clip->IsRendered());

    w.audio->HoldLoading(false);
    w.audio->FinishLoading();
    EXPECT_FALSE(w.audio->Waiting(plays));
    EXPECT_TRUE(w.audio->Sounding(plays));
    EXPECT_FALSE(w.audio->Sounding(stopped));
    EXPECT_TRUE(w.audio->Sounding(paused));
    int playing = 0, pausedChannels = 0;
    for (int ch = 0; ch < w.audio->MixChannels(); ++ch) {
        playing += Mix_Playing(ch) ? 1 : 0;
        pausedChannels += Mix_Paused(ch) ? 1 : 0;
    }
    EXPECT_EQ(playing, 2);  // the stopped one never started
    EXPECT_EQ(pausedChannels, 1);
    w.audio->Resume(paused);
    w.audio->Stop(plays);
    EXPECT_FALSE(w.audio->Sounding(plays));
}

// The source's clock for a clip starts when its voice does, so a one-shot that waited is not let go
// before it has sounded.
TEST_F(HeldLoading, ASourceCountsAWaitingOneShotFromWhenItStarts) {
    auto clip = w.audio->LoadClip(assets.Tone("blip", 0.1));
    auto* source = w.world.CreateObject("Speaker")->AddComponent<AudioSource>();
    w.world.StepFrames(1);
    source->PlayOneShot(clip);
    w.world.StepFrames(30);  // half a second: far past the clip's length
    EXPECT_EQ(source->OneShotCount(), 1u);
    w.audio->HoldLoading(false);
    w.audio->FinishLoading();
    w.world.StepFrames(1);
    EXPECT_EQ(source->OneShotCount(), 1u);
    w.world.StepFrames(10);
    EXPECT_EQ(source->OneShotCount(), 0u);  // 0.1 s after it started, it is over
}
