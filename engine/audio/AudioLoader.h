#pragma once
// The audio system's worker: one thread that makes clips ready for the device away from the frame
// loop. For each clip it takes the samples from the sound cache, or renders them with the
// synthesiser and stores them there, then converts them to the device's format. Clips are taken
// shortest first (the short effects are ready almost at once, the music loops come last); a clip the
// game asks to play before it is ready moves to the front.
//
// The main thread hands clips in with Add, and takes the finished ones with TakeReady. Everything else
// the two threads share is behind one mutex; the clips themselves guard their samples.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundCache.h"

namespace engine {

class AudioLoader {
  public:
    // The device's sample format as SDL_mixer opened it.
    struct DeviceFormat {
        int frequency = 44100;
        uint16_t format = 0;  // an SDL AudioFormat
        int channels = 2;
    };
    struct Ready {
        std::shared_ptr<AudioClip> clip;
        std::vector<uint8_t> deviceBytes;  // the samples in the device's format
        std::string error;                 // set when the clip could not be converted
    };
    struct Counts {
        int rendered = 0;  // synthesised
        int loaded = 0;    // read from the cache
        bool operator==(const Counts&) const = default;
    };

    AudioLoader(SoundCache cache, DeviceFormat device);
    // Stops at once: a rendering under way is abandoned, queued clips stay as they are.
    ~AudioLoader();
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    // Queues a clip (once; a clip already queued or done is ignored by the caller's bookkeeping).
    void Add(std::shared_ptr<AudioClip> clip);
    // While held, the worker starts no further clip (the one under way is finished).
    void Hold(bool hold);
    // Moves a queued clip to the front.
    void Hurry(const AudioClip* clip);
    // The clips made ready since the last call.
    std::vector<Ready> TakeReady();
    // Nothing queued and nothing under way.
    bool Idle() const;
    // Blocks until Idle (tools and tests; the game never waits).
    void WaitIdle();
    Counts Done() const;
    // Problems met since the last call (a cache file that cannot be written), for the main thread to log.
    std::vector<std::string> TakeProblems();
    const SoundCache& Cache() const { return cache_; }

  private:
    void Run();
    // The clip's samples converted to the device's format.
    Ready Prepare(const std::shared_ptr<AudioClip>& clip) const;

    const SoundCache cache_;
    const DeviceFormat device_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<AudioClip>> queue_;
    bool working_ = false;
    bool stopping_ = false;
    bool held_ = false;
    std::vector<Ready> ready_;
    std::vector<std::string> problems_;
    Counts counts_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace engine
