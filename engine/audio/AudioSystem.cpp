/*
 * Turns requests for clips and voices into SDL_mixer calls. A clip goes from LoadClip through
 * Queue to the worker and comes back through CollectReady as device bytes wrapped in a chunk,
 * which StartVoice can then put on a channel. A voice asked for earlier sits in waiting_ and is
 * started later under the same token, so the caller's handle stays good. owners_ and held_ are
 * indexed by mixer channel: the first decides which handle may touch a channel, the second which
 * channels HoldAll resumes. This state has no lock of its own, so calls belong on one thread.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxMixChannels = 256;

// Maps 0..1 to SDL_mixer's 0..128, rounding to the nearest step: 0.5 gives 64. Values above 1,
// possible with a large one-shot scale, are capped here.
int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem::AudioSystem(AssetRoot assets) : assets_(std::move(assets)) {}

AudioSystem::~AudioSystem() {
    Shutdown();
}

void AudioSystem::ExpectDevice() {
    if (!deviceOpen_) devicePending_ = true;
}

void AudioSystem::Init(const AudioConfig& config) {
    if (deviceOpen_) return;
    // Without a device the voices that waited for one are not played.
    const bool pending = std::exchange(devicePending_, false);
    auto silent = [this, pending] {
        if (pending) waiting_.clear();
    };
    if (config.headless) {
        log::Info("audio: headless run, no sound device is opened (sounds keep their state silently)");
        return silent();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); the game runs silent");
        return silent();
    }
    sdlAudioStarted_ = true;
    if (Mix_OpenAudio(config.frequency, AUDIO_S16SYS, config.outputChannels, config.chunkSize) != 0) {
        log::Warning(std::string("audio: the sound device cannot be opened (") + Mix_GetError() +
                     "); the game runs silent");
        // Balances the SDL_InitSubSystem above, since Shutdown only quits the subsystem while
        // sdlAudioStarted_ is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
        return silent();
    }
    deviceOpen_ = true;
    int channels = std::clamp(config.mixChannels, 1, kMaxMixChannels);
    channels = Mix_AllocateChannels(channels);
    // One entry per channel the mixer really allocated, which need not be the number asked for.
    // FreeChannel and ChannelOf take the size of owners_ as the channel count.
    owners_.assign(size_t(std::max(channels, 0)), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    log::Info(std::string("audio: device open (") + (driver ? driver : "?") + ", " +
              std::to_string(config.frequency) + " Hz, " + std::to_string(channels) + " mixer channels)");
    AudioLoader::DeviceFormat format;
    int frequency = 0, outputChannels = 0;
    Uint16 sampleFormat = 0;
    // SDL_mixer may open the device with another rate or channel count than requested. The worker
    // must convert to the real format, because chunks are played from its bytes unchanged; the
    // configured values serve only if the query fails.
    if (Mix_QuerySpec(&frequency, &sampleFormat, &outputChannels) != 0) {
        format.frequency = frequency;
        format.format = sampleFormat;
        format.channels = outputChannels;
    } else {
        format.frequency = config.frequency;
        format.format = AUDIO_S16SYS;
        format.channels = config.outputChannels;
    }
    // The new loader counts from zero, so the totals already reported must start again with it.
    reported_ = {};
    cacheNote_ = config.cacheFolder.empty() ? "no sound cache" : "cache " + config.cacheFolder.string();
    loader_ = std::make_unique<AudioLoader>(SoundCache(config.cacheFolder), format);
    // Clips loaded before the device opened are made ready now rather than on their first play.
    for (auto& [path, clip] : cache_) Queue(clip);
}

void AudioSystem::Shutdown() {
    // The worker stops first (it abandons a rendering under way), so nothing arrives after this.
    if (loader_) {
        // A run that ends before its sounds were all ready still says what it rendered.
        const AudioLoader::Counts done = loader_->Done();
        // Both figures have to be read before the loader is destroyed below.
        const bool idle = loader_->Idle();
        if (done.rendered != reported_.rendered || done.loaded != reported_.loaded || !idle)
            log::Info("audio: at exit " + std::to_string(done.rendered - reported_.rendered) + " sounds rendered, " +
                      std::to_string(done.loaded - reported_.loaded) + " loaded from the cache" +
                      (idle ? "" : ", the rest not ready yet") + " (" + cacheNote_ + ")");
        reported_ = {done.rendered, done.loaded};
    }
    loader_.reset();
    waiting_.clear();
    devicePending_ = false;
    // Clips the worker never finished would otherwise still be marked as queued, and Queue would
    // skip them after the next Init.
    for (auto& [path, clip] : cache_) clip->queued_ = false;
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        // Silence from here on: the audio thread no longer mixes, so the chunks can go.
        if (leaveToExit_) SDL_PauseAudio(1);
        for (auto& weak : chunked_) {
            if (auto clip = weak.lock()) {
                // The chunk only points into deviceBytes_, so it is freed before those bytes are
                // cleared, and both go after every channel has been halted.
                if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
                clip->chunk_ = nullptr;
                clip->deviceBytes_.clear();
                clip->chunkFailed_ = false;
                clip->queued_ = false;
            }
        }
        chunked_.clear();
        owners_.clear();
        held_.clear();
        if (!leaveToExit_) Mix_CloseAudio();
        deviceOpen_ = false;
    }
    if (sdlAudioStarted_ && !leaveToExit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
    }
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    // The key is the path as written, so two spellings of one file give two clips.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    const std::filesystem::path file = assets_.Resolve(path);
    const Json json = LoadJsonFile(file);
    auto clip = std::make_shared<AudioClip>(path, ParseSynthDescription(json, file.string()), SoundKey(json));
    // Stored only after reading and parsing succeeded: a description that throws leaves no entry,
    // and the next call tries again.
    cache_[path] = clip;
    if (deviceOpen_) Queue(clip);
    return clip;
}

void AudioSystem::Queue(const std::shared_ptr<AudioClip>& clip) {
    // Keeps a clip from reaching the worker twice. A clip that failed isn't tried again, so each
    // later Play doesn't repeat the conversion and its error.
    if (!loader_ || clip->queued_ || clip->chunk_ || clip->chunkFailed_) return;
    clip->queued_ = true;
    loader_->Add(clip);
}

Mix_Chunk* AudioSystem::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!deviceOpen_ || !clip) return nullptr;
    if (clip->chunk_) return clip->chunk_;
    if (clip->chunkFailed_) return nullptr;
    Queue(clip);
    // Collecting here lets a clip that was finished since the last input phase play at once
    // instead of waiting a frame. It can also start other voices, which takes channels and may
    // enlarge owners_.
    CollectReady();
    return clip->chunk_;
}

void AudioSystem::OnInputPhase() {
    if (loader_) CollectReady();
}

void AudioSystem::FinishLoading() {
    if (!loader_) return;
    loader_->WaitIdle();
    CollectReady();
}

void AudioSystem::HoldLoading(bool hold) {
    if (loader_) loader_->Hold(hold);
}

void AudioSystem::CollectReady() {
    for (const std::string& problem : loader_->TakeProblems())
        log::Warning("audio: a rendered sound is not kept for the next start: " + problem);
    std::vector<AudioLoader::Ready> ready = loader_->TakeReady();
    for (AudioLoader::Ready& r : ready) {
        AudioClip& clip = *r.clip;
        clip.queued_ = false;
        if (clip.chunk_ || clip.chunkFailed_) continue;
        Mix_Chunk* chunk = nullptr;
        if (r.error.empty()) {
            // SDL_mixer doesn't copy or own this buffer, so the bytes must stay in the clip,
            // unmoved and unchanged, for as long as the chunk exists.
            clip.deviceBytes_ = std::move(r.deviceBytes);
            // The chunk plays straight from deviceBytes_ (already in the device's format).
            chunk = Mix_QuickLoad_RAW(clip.deviceBytes_.data(), Uint32(clip.deviceBytes_.size()));
            if (!chunk) r.error = Mix_GetError();
        }
        if (!chunk) {
            clip.chunkFailed_ = true;
            clip.deviceBytes_.clear();
            log::Error("audio: clip " + clip.Name() + " cannot be prepared for the device: " + r.error);
        } else {
            clip.chunk_ = chunk;
            // Entries of clips that have since been destroyed are dropped here, so the list
            // doesn't grow without end.
            chunked_.erase(
                std::remove_if(chunked_.begin(), chunked_.end(), [](auto& w) { return w.expired(); }),
                chunked_.end());
            chunked_.push_back(r.clip);
        }
        // The voices that waited for this clip start now (a clip that failed takes them with it).
        std::vector<WaitingVoice> starting;
        // Stable, so voices still waiting keep their order and those starting now get channels in
        // the order they were asked for.
        auto split = std::stable_partition(waiting_.begin(), waiting_.end(),
                                           [&](const WaitingVoice& w) { return w.clip.get() != &clip; });
        std::move(split, waiting_.end(), std::back_inserter(starting));
        // Removed before any of them starts: a token is then either waiting or on a channel, not
        // both.
        waiting_.erase(split, waiting_.end());
        if (!chunk) continue;
        for (const WaitingVoice& w : starting) StartVoice(w.token, clip, chunk, w.loop, w.volume, w.paused);
    }
    // Reports only once the worker has nothing left, so clips arriving over several frames share
    // one line. RenderedClips and CacheLoadedClips read reported_ and therefore move at the same
    // moment.
    if (ready.empty() || !loader_->Idle()) return;
    const AudioLoader::Counts done = loader_->Done();
    if (done.rendered == reported_.rendered && done.loaded == reported_.loaded) return;
    log::Info("audio: sounds ready: " + std::to_string(done.rendered - reported_.rendered) + " rendered, " +
              std::to_string(done.loaded - reported_.loaded) + " loaded from the cache (" + cacheNote_ + ")");
    reported_ = {done.rendered, done.loaded};
}

int AudioSystem::FreeChannel() {
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == 0 || !Mix_Playing(int(i))) return int(i);
    if (int(owners_.size()) >= kMaxMixChannels) return -1;
    int old = int(owners_.size());
    // Doubles the channels, with at least 8 and at most 256: 32 become 64 and the first new one,
    // index 32, is returned. Growing from 200 stops at 256.
    int now = Mix_AllocateChannels(std::min(kMaxMixChannels, std::max(8, old * 2)));
    owners_.resize(size_t(std::max(now, old)), 0);
    // If the mixer added nothing, there is no channel to give.
    return now > old ? old : -1;
}

AudioVoice AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return {};
    if (!deviceOpen_) {
        if (!devicePending_) return {};
        // Before the device opens: the voice waits for it (Init makes every loaded clip ready).
        waiting_.push_back({nextToken_, clip, loop, volume, false});
        return AudioVoice{-1, nextToken_++};
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        // ChunkFor leaves queued_ set while the worker still has the clip; cleared and without a
        // chunk, the clip has failed.
        if (!clip->queued_) return {};  // the device refused it
        // Not ready yet: the voice waits for it, and its clip goes to the front of the worker's queue.
        loader_->Hurry(clip.get());
        waiting_.push_back({nextToken_, clip, loop, volume, false});
        return AudioVoice{-1, nextToken_++};
    }
    const uint64_t token = nextToken_++;
    const int ch = StartVoice(token, *clip, chunk, loop, volume, false);
    if (ch < 0) return {};
    return AudioVoice{ch, token};
}

// Puts the voice on a channel under a token given out earlier. On -1 nothing is recorded: Play
// then returns an invalid voice, and one started from CollectReady is simply gone.
int AudioSystem::StartVoice(uint64_t token, AudioClip& clip, Mix_Chunk* chunk, bool loop, float volume,
                            bool paused) {
    int ch = FreeChannel();
    if (ch < 0) {
        log::Warning("audio: every mixer channel is busy; " + clip.Name() + " is not played");
        return -1;
    }
    // A channel keeps the volume of its previous voice, so it is set before playing; set
    // afterwards, the first samples could sound at the old level.
    Mix_Volume(ch, MixVolume(volume));
    // The argument counts extra passes: -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log::Warning("audio: " + clip.Name() + " cannot be played: " + Mix_GetError());
        return -1;
    }
    owners_[size_t(ch)] = token;
    // FreeChannel may have added channels, so held_ is brought to the same size before it is
    // indexed.
    held_.resize(owners_.size(), false);
    // Marked for resuming only if the hold alone keeps it quiet; a voice its source had paused
    // while waiting stays paused when the hold ends.
    held_[size_t(ch)] = holding_ && !paused;
    if (holding_ || paused) Mix_Pause(ch);
    return ch;
}

int AudioSystem::ChannelOf(const AudioVoice& v) const {
    if (!deviceOpen_ || v.token == 0) return -1;
    // The channel number alone proves nothing, since channels are reused. If voice 7 on channel 3
    // ended and voice 9 took it over, a handle {3, 7} finds 9 there and gets -1, so it can't
    // disturb the newcomer.
    if (v.channel >= 0 && size_t(v.channel) < owners_.size() && owners_[size_t(v.channel)] == v.token)
        return v.channel;
    if (v.channel >= 0) return -1;
    // A voice that waited for its clip: found by its token wherever it started.
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == v.token) return int(i);
    return -1;
}

AudioSystem::WaitingVoice* AudioSystem::WaitingOf(const AudioVoice& v) {
    if (v.channel >= 0 || v.token == 0) return nullptr;
    for (WaitingVoice& w : waiting_)
        if (w.token == v.token) return &w;
    return nullptr;
}

const AudioSystem::WaitingVoice* AudioSystem::WaitingOf(const AudioVoice& v) const {
    // The search changes nothing, so casting const away is harmless and the loop exists once.
    return const_cast<AudioSystem*>(this)->WaitingOf(v);
}

bool AudioSystem::Waiting(const AudioVoice& v) const {
    return WaitingOf(v) != nullptr;
}

void AudioSystem::SetVolume(const AudioVoice& v, float volume) {
    // A waiting voice has no channel yet, so the value is stored for StartVoice to apply.
    if (WaitingVoice* w = WaitingOf(v)) w->volume = volume;
    if (int ch = ChannelOf(v); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void AudioSystem::Pause(const AudioVoice& v) {
    if (WaitingVoice* w = WaitingOf(v)) w->paused = true;
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    Mix_Pause(ch);
    // Takes the channel off the hold's list, or the end of the hold would resume a voice its
    // source has paused.
    held_[size_t(ch)] = false;
}

void AudioSystem::Resume(const AudioVoice& v) {
    if (WaitingVoice* w = WaitingOf(v)) w->paused = false;
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    // During a hold the voice is only put on the list and starts sounding when HoldAll(false) goes
    // through it.
    if (holding_)
        held_[size_t(ch)] = true;
    else
        Mix_Resume(ch);
}

void AudioSystem::Stop(const AudioVoice& v) {
    if (WaitingOf(v)) {
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                      [&](const WaitingVoice& w) { return w.token == v.token; }),
                       waiting_.end());
        // A waiting voice has no channel to halt.
        return;
    }
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Clearing the owner makes every remaining handle to this voice stale at once.
    owners_[size_t(ch)] = 0;
    held_[size_t(ch)] = false;
}

void AudioSystem::HoldAll(bool hold) {
    // A second HoldAll(true) would find the held channels already paused, clear their marks and
    // leave them silent for good.
    if (hold == holding_) return;
    holding_ = hold;
    // Without a device the flag is enough, as StartVoice reads holding_ for each voice it starts
    // later.
    if (!deviceOpen_) return;
    held_.resize(owners_.size(), false);
    for (size_t i = 0; i < owners_.size(); ++i) {
        const int ch = int(i);
        if (hold) {
            // Channels that are already paused are left out: their sources paused them, so the end
            // of the hold must not start them.
            held_[i] = owners_[i] != 0 && Mix_Playing(ch) && !Mix_Paused(ch);
            if (held_[i]) Mix_Pause(ch);
        } else {
            if (held_[i] && owners_[i] != 0) Mix_Resume(ch);
            held_[i] = false;
        }
    }
}

bool AudioSystem::Held(const AudioVoice& v) const {
    // A waiting voice counts as held only if its source hasn't paused it, the same rule StartVoice
    // applies once it gets a channel.
    if (const WaitingVoice* w = WaitingOf(v)) return holding_ && !w->paused;
    const int ch = ChannelOf(v);
    return ch >= 0 && size_t(ch) < held_.size() && held_[size_t(ch)];
}

void AudioSystem::Expire(const AudioVoice& v, double seconds) {
    // A voice that has not started yet plays its clip once when it does.
    if (WaitingVoice* w = WaitingOf(v)) w->loop = false;
    // Seconds become whole milliseconds: 1.5 gives 1500. At least 1 is passed, because SDL_mixer
    // takes a count of zero or less as no expiry and the loop would go on.
    if (int ch = ChannelOf(v); ch >= 0) Mix_ExpireChannel(ch, std::max(1, int(std::lround(seconds * 1000.0))));
}

bool AudioSystem::Sounding(const AudioVoice& v) const {
    // Counting a waiting voice as sounding keeps AudioSource::Update from starting a second voice
    // for a loop whose clip isn't ready.
    if (WaitingOf(v)) return true;
    const int ch = ChannelOf(v);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace engine
