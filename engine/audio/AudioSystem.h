#pragma once
// The audio service: opens the sound device through SDL_mixer, loads clips from their descriptions
// (cached by path) and plays voices on mixer channels for the AudioSource components.
//
//   auto* audio = world.AddSubsystem<AudioSystem>(AssetRoot(assetsDir));
//   audio->Init({.headless = options.headless, .cacheFolder = UserCacheFolder("pellorin")});
//   auto clip = audio->LoadClip("audio/click.json");  // AssetError on a bad description
//   ...
//   audio->Shutdown();                                 // also done by the destructor
//
// Without a device (headless, or none could be opened) everything keeps working silently: sources
// keep their state on the world's real-time clock, only nothing is heard.
//
// With a device, clips are made ready on a worker thread (AudioLoader): read from the sound cache in
// the cache folder, or rendered and stored there. Nothing waits for them: a clip played before it is
// ready gets a voice that waits and starts as soon as the clip is (the frame after, usually), and the
// voice's controls (volume, pause, stop) apply to it meanwhile. When a batch of clips is ready one log
// line says how many were rendered and how many came from the cache.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

struct AudioConfig {
    bool headless = false;   // never open a device
    int frequency = 44100;   // device rate
    int outputChannels = 2;  // device channels
    int chunkSize = 1024;    // device buffer in frames
    int mixChannels = 32;    // mixer channels to start with (more are added when needed)
    // Rendered sounds are kept below this folder (UserCacheFolder); empty: rendered every start.
    std::filesystem::path cacheFolder = {};
};

// A voice on a mixer channel, or waiting for its clip (channel -1). The token names the voice: it
// tells whether a channel still plays it, and finds it once a waiting voice has started.
struct AudioVoice {
    int channel = -1;
    uint64_t token = 0;
    bool Valid() const { return token != 0; }
};

class AudioLoader;

class AudioSystem : public Subsystem {
  public:
    explicit AudioSystem(AssetRoot assets);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the device unless headless. A device that cannot be opened is logged once and the system
    // runs silent. Calling it again after Shutdown opens the device anew.
    void Init(const AudioConfig& config);
    // The device is opened later (the game opens it once its first frame is on screen, so that the
    // sound system's start does not hold up the window): voices asked for until Init wait for it and
    // start once their clips are ready on the device; a device that cannot be opened drops them.
    void ExpectDevice();
    // Halts every voice, frees the clips' mixer data and closes the device.
    void Shutdown();
    // For a process about to exit: Shutdown halts and pauses the device but leaves it open. Closing
    // it waits for SDL's audio thread to finish its buffer (tens of milliseconds); the process's end
    // takes the thread with it. Nothing may open a device in this process afterwards.
    void LeaveDeviceToProcessExit() { leaveToExit_ = true; }
    bool DeviceOpen() const { return deviceOpen_; }
    const AssetRoot& Assets() const { return assets_; }

    // The clip described by the file at `path` below the asset root, loaded once and shared. With a
    // device open the worker starts making it ready at once. AssetError when the file is missing or
    // the description is bad.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    size_t CachedClips() const { return cache_.size(); }
    // Every clip handed to the worker is ready and every waiting voice has started (blocks; for tools
    // and tests, the game never waits).
    void FinishLoading();
    // Keeps the worker from starting another clip while on (tests of what plays before it is ready).
    void HoldLoading(bool hold);
    // Clips rendered and clips read from the sound cache since the device opened.
    int RenderedClips() const { return reported_.rendered; }
    int CacheLoadedClips() const { return reported_.loaded; }
    // Starts the voices whose clips became ready.
    void OnInputPhase() override;

    // ---- voices (used by AudioSource) ----
    // Starts a clip on a free channel; an invalid voice when there is no device.
    AudioVoice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    void SetVolume(const AudioVoice& v, float volume);
    void Pause(const AudioVoice& v);
    void Resume(const AudioVoice& v);
    void Stop(const AudioVoice& v);
    // Lets a looping voice finish its current pass after `seconds` instead of looping on.
    void Expire(const AudioVoice& v, double seconds);
    // The channel still sounds this voice (playing or paused), or it waits for its clip.
    bool Sounding(const AudioVoice& v) const;
    // The voice waits for its clip to be ready.
    bool Waiting(const AudioVoice& v) const;
    int MixChannels() const { return int(owners_.size()); }

    // ---- holding every sound (while an advert is on screen) ----
    // On: every voice sounding now is paused, and voices started or resumed meanwhile wait paused.
    // Off: exactly those voices go on where they stopped; a voice paused by its source during the hold
    // stays paused.
    void HoldAll(bool hold);
    bool Holding() const { return holding_; }
    // The voice waits for the hold to end (false for a voice paused by its own source).
    bool Held(const AudioVoice& v) const;

    // The system of this world, or nullptr when the world has none.
    static AudioSystem* Of(World& world) { return world.GetSubsystem<AudioSystem>(); }

  private:
    struct WaitingVoice {
        uint64_t token = 0;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;  // by its source
    };
    // The channel playing the voice, or -1.
    int ChannelOf(const AudioVoice& v) const;
    WaitingVoice* WaitingOf(const AudioVoice& v);
    const WaitingVoice* WaitingOf(const AudioVoice& v) const;
    // The clip's mixer data when it is ready; queues it with the worker when it was not yet.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    void Queue(const std::shared_ptr<AudioClip>& clip);
    // Takes what the worker made ready, starts the voices waiting for it and logs a finished batch.
    void CollectReady();
    int StartVoice(uint64_t token, AudioClip& clip, Mix_Chunk* chunk, bool loop, float volume, bool paused);
    int FreeChannel();

    AssetRoot assets_;
    bool deviceOpen_ = false;
    bool devicePending_ = false;
    bool sdlAudioStarted_ = false;
    bool leaveToExit_ = false;
    std::map<std::string, std::shared_ptr<AudioClip>> cache_;
    std::vector<std::weak_ptr<AudioClip>> chunked_;  // clips holding mixer data
    std::vector<uint64_t> owners_;                   // token of the voice on each channel (0: none)
    std::vector<bool> held_;                         // channels the hold paused, resumed when it ends
    bool holding_ = false;
    uint64_t nextToken_ = 1;
    std::unique_ptr<AudioLoader> loader_;  // while the device is open
    std::vector<WaitingVoice> waiting_;
    struct Counts {
        int rendered = 0, loaded = 0;
    } reported_;
    std::string cacheNote_;  // where the cache is, for the log line
};

}  // namespace engine
