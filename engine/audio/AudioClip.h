#pragma once
// A sound in memory: 16-bit PCM samples, either given or rendered from a synthesiser description.
// A described clip knows its length at once and renders its samples when they are first needed, so a
// run without a sound device (headless, tests) never pays for the synthesis.
#include <cstdint>
#include <memory>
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
    // A clip rendered from a description on first use.
    AudioClip(std::string name, SynthDescription description);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    // Seconds one play-through lasts.
    double Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    bool IsRendered() const { return sound_.has_value(); }
    // The samples, rendering them now if this is their first use.
    const RenderedSound& Sound() const;

  private:
    friend class AudioSystem;
    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    double length_ = 0.0;
    std::optional<SynthDescription> description_;
    mutable std::optional<RenderedSound> sound_;
    Mix_Chunk* chunk_ = nullptr;  // owned; made and freed by the AudioSystem while a device is open
    bool chunkFailed_ = false;    // the device refused it once: not tried again
};

}  // namespace engine
