#pragma once
// A component that plays clips: one main clip (played, paused, stopped, optionally looping) plus any
// number of one-shots layered on top. Stopping the source cuts its one-shots too.
//
// The source keeps its own clock on the world's real time, so IsPlaying() is right with or without a
// sound device: a clip that is not looping stops playing once its length has passed. Mute keeps a
// clip running (and its position moving) at zero volume.
//
// Template fields ("type": "AudioSource"): "clip" (path of a description, optional), "loop",
// "mute", "volume" (0..1), "playOnAwake" (plays before its first frame).
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

class ComponentRegistry;
struct TemplateContext;
class JsonReader;

class AudioSource : public Component {
  public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops the main clip (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float Volume() const { return volume_; }
    // Clamped to 0..1; applies at once to the main clip and to the one-shots.
    void SetVolume(float volume);
    // The main clip's own share of the volume (0..1, 1 at first), so that a source whose main clip is
    // music and whose one-shots are effects can follow two levels; applies at once.
    float ClipVolume() const { return clipVolume_; }
    void SetClipVolume(float scale);
    bool playOnAwake = false;

    // Starts the main clip from its beginning; a paused source resumes where it was instead.
    void Play();
    // Holds the main clip and every one-shot where they are.
    void Pause();
    // Resumes what Pause held.
    void UnPause();
    // Stops the main clip (back to its start) and cuts every one-shot.
    void Stop();
    // The main clip is playing (not paused, not stopped, not run out).
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main clip (within the current pass for a loop).
    double Time() const;

    // Plays `clip` once over whatever else this source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    size_t OneShotCount() const;
    struct OneShotInfo {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
    };
    // The one-shots still sounding, oldest first.
    std::vector<OneShotInfo> OneShots() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void ReadFields(AudioSource& s, const JsonReader& r, const TemplateContext& ctx);

  private:
    enum class State { Stopped, Playing, Paused };
    struct Run {
        std::shared_ptr<AudioClip> clip;
        State state = State::Stopped;
        double before = 0.0;  // seconds played before the current stretch
        double since = 0.0;   // real time the current stretch began
        float scale = 1.0f;
        AudioVoice voice;
        // The voice waits for its clip to be ready: the run's clock starts when the voice does.
        bool waiting = false;
    };

    double Now() const;
    double Position(const Run& r) const;
    bool RunOut(const Run& r, bool loop) const;
    float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    AudioSystem* System() const;
    void PruneOneShots();
    void ApplyVolume();
    void StartVoice(Run& r, bool loop);
    // Starts the clocks of runs whose voices have just started.
    void CatchUpWaiting();
    void HaltRun(Run& r);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    float clipVolume_ = 1.0f;
    Run main_;
    std::vector<Run> oneShots_;
    mutable AudioSystem* system_ = nullptr;
    mutable bool systemLooked_ = false;
};

// Registers "AudioSource" with its template fields.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
