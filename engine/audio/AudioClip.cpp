#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {
    RenderedSound s;
    s.sampleRate = sampleRate;
    s.channels = channels;
    s.samples = std::move(samples);
    length_ = s.Length();
    sound_ = std::move(s);
}

AudioClip::AudioClip(std::string name, SynthDescription description, std::string cacheKey)
    : cacheKey_(std::move(cacheKey)),
      name_(std::move(name)),
      sampleRate_(description.sampleRate),
      channels_(description.channels),
      length_(description.Length()),
      description_(std::move(description)) {}

AudioClip::~AudioClip() {
    // The AudioSystem takes the mixer data back before it closes the device, so a chunk still held
    // here belongs to an open device.
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool AudioClip::IsRendered() const {
    std::lock_guard lock(soundMutex_);
    return sound_.has_value();
}

const RenderedSound& AudioClip::Sound() const {
    std::lock_guard lock(soundMutex_);
    if (!sound_) sound_ = RenderSynth(*description_);
    return *sound_;
}

void AudioClip::Provide(RenderedSound sound) const {
    std::lock_guard lock(soundMutex_);
    if (!sound_) sound_ = std::move(sound);
}

}  // namespace engine
