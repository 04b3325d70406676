/*
 * Prepares sound clips on one worker thread, so that reading, rendering and converting them need
 * not hold up the thread that asks. Clips wait in a queue; the worker takes the front one, fills
 * in its samples from the cache or by synthesis, converts them to the device's format and leaves
 * the result for TakeReady to collect. mutex_ guards the queue, results and state flags and is
 * released during the slow work, while cancel_ reaches into a running synthesis.
 */
#include "engine/audio/AudioLoader.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

// The worker may enter Run at once, so thread_ must be declared after the members Run uses:
// members are initialised in declaration order, whatever this list says.
AudioLoader::AudioLoader(SoundCache cache, DeviceFormat device)
    : cache_(std::move(cache)), device_(device), thread_([this] { Run(); }) {}

AudioLoader::~AudioLoader() {
    {
        // Set under the lock so that the worker cannot test the flag, miss the notification and
        // then sleep on. Clips still queued are dropped.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancel_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AudioLoader::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    {
        std::lock_guard lock(mutex_);
        // Shortest first, after the clips of the same length or shorter that are already waiting.
        const double length = clip->Length();
        // With lengths 1, 2, 2, 5 waiting, a new clip of 2 goes just before the 5.
        auto at = std::find_if(queue_.begin(), queue_.end(), [&](const auto& c) { return c->Length() > length; });
        queue_.insert(at, std::move(clip));
    }
    wake_.notify_one();
}

void AudioLoader::Hold(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    wake_.notify_all();
}

void AudioLoader::Hurry(const AudioClip* clip) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& c) { return c.get() == clip; });
    // A clip the worker has already taken is no longer in the queue, so it is left alone.
    if (it == queue_.end() || it == queue_.begin()) return;
    std::shared_ptr<AudioClip> c = std::move(*it);
    queue_.erase(it);
    queue_.push_front(std::move(c));
}

std::vector<AudioLoader::Ready> AudioLoader::TakeReady() {
    std::lock_guard lock(mutex_);
    std::vector<Ready> out;
    out.swap(ready_);
    return out;
}

bool AudioLoader::Idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !working_;
}

void AudioLoader::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Returning does not prove that the queue is empty: a loader already stopping or on hold
    // returns at once.
    idle_.wait(lock, [this] { return (queue_.empty() && !working_) || stopping_ || held_; });
}

AudioLoader::Counts AudioLoader::Done() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

std::vector<std::string> AudioLoader::TakeProblems() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(problems_);
    return out;
}

void AudioLoader::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !held_); });
        if (stopping_) break;
        std::shared_ptr<AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // Changed under the same lock as the pop, so Idle cannot see an empty queue while a clip
        // is in hand.
        working_ = true;
        lock.unlock();

        bool fromCache = false, rendered = false;
        std::vector<std::string> problems;
        if (!clip->IsRendered() && clip->Description()) {
            const std::string& key = clip->CacheKey();
            if (!key.empty() && cache_.Enabled()) {
                if (auto stored = cache_.Load(key)) {
                    clip->Provide(std::move(*stored));
                    fromCache = true;
                }
            }
            if (!fromCache) {
                RenderedSound sound = RenderSynth(*clip->Description(), &cancel_);
                // A cancelled rendering may be incomplete, so it is neither stored nor given to
                // the clip. The lock is retaken because the code after the loop expects to hold
                // it.
                if (cancel_) {
                    lock.lock();
                    break;
                }
                if (!key.empty() && cache_.Enabled())
                    if (auto err = cache_.Store(key, sound)) problems.push_back(*err);
                // Comes after Store because it moves the samples away.
                clip->Provide(std::move(sound));
                rendered = true;
            }
        }
        Ready ready = Prepare(clip);

        lock.lock();
        counts_.loaded += fromCache ? 1 : 0;
        counts_.rendered += rendered ? 1 : 0;
        for (auto& p : problems) problems_.push_back(std::move(p));
        ready_.push_back(std::move(ready));
        working_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    working_ = false;
    idle_.notify_all();
}

AudioLoader::Ready AudioLoader::Prepare(const std::shared_ptr<AudioClip>& clip) const {
    Ready out;
    out.clip = clip;
    const RenderedSound& s = clip->Sound();
    const size_t bytes = s.samples.size() * sizeof(int16_t);
    SDL_AudioCVT cvt;
    int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, uint8_t(s.channels), s.sampleRate, device_.format,
                                 uint8_t(device_.channels), device_.frequency);
    if (need < 0) {
        out.error = std::string("cannot convert it for the device: ") + SDL_GetError();
        return out;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 2000
    // bytes with a len_mult of 4 take 8000. At least one byte keeps the pointer valid for an empty
    // clip.
    out.deviceBytes.resize(std::max<size_t>(bytes * size_t(need ? cvt.len_mult : 1), 1));
    std::memcpy(out.deviceBytes.data(), s.samples.data(), bytes);
    if (need == 0) {
        out.deviceBytes.resize(bytes);
        return out;
    }
    cvt.buf = out.deviceBytes.data();
    cvt.len = int(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        out.deviceBytes.clear();
        out.error = std::string("cannot convert it for the device: ") + SDL_GetError();
        return out;
    }
    // Trims the working room down to the converted length.
    out.deviceBytes.resize(size_t(cvt.len_cvt));
    return out;
}

}  // namespace engine
