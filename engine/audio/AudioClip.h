#pragma once
// A sound in memory: 16-bit PCM samples, either given or rendered from a synthesiser description.
// A described clip knows its length at once and renders its samples when they are first needed, so a
// run without a sound device (headless, tests) never pays for the synthesis. With a device open the
// AudioSystem's worker thread renders them (or reads them from the sound cache) ahead of their use;
// the samples are set once and never change after, so Sound() is safe from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    // A clip from ready samples (interleaved when stereo).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    // A clip rendered from a description on first use. `cacheKey` names the rendering in the sound
    // cache (SoundKey of the description's JSON); empty: never cached.
    AudioClip(std::string name, SynthDescription description, std::string cacheKey = "");
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    // Seconds one play-through lasts.
    double Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    bool IsRendered() const;
    // The samples, rendering them now if this is their first use.
    const RenderedSound& Sound() const;
    const std::string& CacheKey() const { return cacheKey_; }
    const SynthDescription* Description() const { return description_ ? &*description_ : nullptr; }

  private:
    friend class AudioSystem;
    friend class AudioLoader;
    // Takes samples made elsewhere (the cache, the worker) unless the clip has its own already.
    void Provide(RenderedSound sound) const;

    mutable std::mutex soundMutex_;  // guards sound_ between the worker and the main thread
    std::string cacheKey_;
    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    double length_ = 0.0;
    std::optional<SynthDescription> description_;
    mutable std::optional<RenderedSound> sound_;
    // Main thread only, kept by the AudioSystem while a device is open:
    Mix_Chunk* chunk_ = nullptr;  // owned; its samples are deviceBytes_
    std::vector<uint8_t> deviceBytes_;
    bool chunkFailed_ = false;  // the device refused it once: not tried again
    bool queued_ = false;       // handed to the worker
};

}  // namespace engine
