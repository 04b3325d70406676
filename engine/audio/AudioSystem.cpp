#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxMixChannels = 256;

int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem::AudioSystem(AssetRoot assets) : assets_(std::move(assets)) {}

AudioSystem::~AudioSystem() {
    Shutdown();
}

void AudioSystem::Init(const AudioConfig& config) {
    if (deviceOpen_) return;
    if (config.headless) {
        log::Info("audio: headless run, no sound device is opened (sounds keep their state silently)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    sdlAudioStarted_ = true;
    if (Mix_OpenAudio(config.frequency, AUDIO_S16SYS, config.outputChannels, config.chunkSize) != 0) {
        log::Warning(std::string("audio: the sound device cannot be opened (") + Mix_GetError() +
                     "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
        return;
    }
    deviceOpen_ = true;
    int channels = std::clamp(config.mixChannels, 1, kMaxMixChannels);
    channels = Mix_AllocateChannels(channels);
    owners_.assign(size_t(std::max(channels, 0)), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    log::Info(std::string("audio: device open (") + (driver ? driver : "?") + ", " +
              std::to_string(config.frequency) + " Hz, " + std::to_string(channels) + " mixer channels)");
    // Clips loaded before the device opened are prepared now rather than on their first play.
    for (auto& [path, clip] : cache_) ChunkFor(clip);
}

void AudioSystem::Shutdown() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (auto& weak : chunked_) {
            if (auto clip = weak.lock()) {
                if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
                clip->chunk_ = nullptr;
                clip->chunkFailed_ = false;
            }
        }
        chunked_.clear();
        owners_.clear();
        held_.clear();
        Mix_CloseAudio();
        deviceOpen_ = false;
    }
    if (sdlAudioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
    }
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>(path, LoadSynthDescription(assets_, path));
    cache_[path] = clip;
    if (deviceOpen_) ChunkFor(clip);
    return clip;
}

Mix_Chunk* AudioSystem::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!deviceOpen_ || !clip) return nullptr;
    if (clip->chunk_) return clip->chunk_;
    if (clip->chunkFailed_) return nullptr;
    // SDL_mixer converts a WAV image to the device's format for us.
    std::vector<uint8_t> wav = EncodeWav(clip->Sound());
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        clip->chunkFailed_ = true;
        log::Error("audio: clip " + clip->Name() + " cannot be prepared for the device: " + Mix_GetError());
        return nullptr;
    }
    clip->chunk_ = chunk;
    chunked_.erase(std::remove_if(chunked_.begin(), chunked_.end(), [](auto& w) { return w.expired(); }),
                   chunked_.end());
    chunked_.push_back(clip);
    return chunk;
}

int AudioSystem::FreeChannel() {
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == 0 || !Mix_Playing(int(i))) return int(i);
    if (int(owners_.size()) >= kMaxMixChannels) return -1;
    int old = int(owners_.size());
    int now = Mix_AllocateChannels(std::min(kMaxMixChannels, std::max(8, old * 2)));
    owners_.resize(size_t(std::max(now, old)), 0);
    return now > old ? old : -1;
}

AudioVoice AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!deviceOpen_ || !clip) return {};
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    int ch = FreeChannel();
    if (ch < 0) {
        log::Warning("audio: every mixer channel is busy; " + clip->Name() + " is not played");
        return {};
    }
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log::Warning("audio: " + clip->Name() + " cannot be played: " + Mix_GetError());
        return {};
    }
    AudioVoice v{ch, nextToken_++};
    owners_[size_t(ch)] = v.token;
    held_.resize(owners_.size(), false);
    held_[size_t(ch)] = holding_;
    if (holding_) Mix_Pause(ch);
    return v;
}

bool AudioSystem::Owns(const AudioVoice& v) const {
    return deviceOpen_ && v.channel >= 0 && size_t(v.channel) < owners_.size() &&
           owners_[size_t(v.channel)] == v.token;
}

void AudioSystem::SetVolume(const AudioVoice& v, float volume) {
    if (Owns(v)) Mix_Volume(v.channel, MixVolume(volume));
}

void AudioSystem::Pause(const AudioVoice& v) {
    if (!Owns(v)) return;
    Mix_Pause(v.channel);
    held_[size_t(v.channel)] = false;
}

void AudioSystem::Resume(const AudioVoice& v) {
    if (!Owns(v)) return;
    if (holding_)
        held_[size_t(v.channel)] = true;
    else
        Mix_Resume(v.channel);
}

void AudioSystem::Stop(const AudioVoice& v) {
    if (!Owns(v)) return;
    Mix_HaltChannel(v.channel);
    owners_[size_t(v.channel)] = 0;
    held_[size_t(v.channel)] = false;
}

void AudioSystem::HoldAll(bool hold) {
    if (hold == holding_) return;
    holding_ = hold;
    if (!deviceOpen_) return;
    held_.resize(owners_.size(), false);
    for (size_t i = 0; i < owners_.size(); ++i) {
        const int ch = int(i);
        if (hold) {
            held_[i] = owners_[i] != 0 && Mix_Playing(ch) && !Mix_Paused(ch);
            if (held_[i]) Mix_Pause(ch);
        } else {
            if (held_[i] && owners_[i] != 0) Mix_Resume(ch);
            held_[i] = false;
        }
    }
}

bool AudioSystem::Held(const AudioVoice& v) const {
    return Owns(v) && size_t(v.channel) < held_.size() && held_[size_t(v.channel)];
}

void AudioSystem::Expire(const AudioVoice& v, double seconds) {
    if (Owns(v)) Mix_ExpireChannel(v.channel, std::max(1, int(std::lround(seconds * 1000.0))));
}

bool AudioSystem::Sounding(const AudioVoice& v) const {
    return Owns(v) && Mix_Playing(v.channel) != 0;
}

}  // namespace engine
