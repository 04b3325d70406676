/*
 * Plays clips for a component by keeping two things in step: a Run, which is the source's own
 * clock and state, and the AudioVoice it got from the AudioSystem. Each question about progress
 * (RunOut, Time, IsPlaying) is answered from the clock, not from the device, so the answers hold
 * when the voice is invalid and nothing is heard. The main clip and the one-shots share the same
 * Run helpers. Update starts the clocks of voices that were waiting, lets go of runs that are over
 * and restarts a loop whose voice has ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"

namespace engine {

double AudioSource::Now() const {
    return GetWorld().Time().unscaledTime;
}

// Only a found system is remembered; while the world has none, each call looks again, so a source
// may exist before its system does.
AudioSystem* AudioSource::System() const {
    if (!system_) system_ = AudioSystem::Of(GetWorld());
    return system_;
}

// Finished stretches plus the running one: 2 s played, a pause, then 1.5 s more gives 3.5. It
// isn't wrapped for a loop, so it can exceed the clip's length.
double AudioSource::Position(const Run& r) const {
    return r.before + (r.state == State::Playing && !r.waiting ? Now() - r.since : 0.0);
}

// A run without a clip counts as over. A waiting run doesn't, since its clock hasn't begun.
bool AudioSource::RunOut(const Run& r, bool loop) const {
    if (!r.clip) return true;
    return !loop && !r.waiting && Position(r) >= r.clip->Length();
}

// Keeps the run's clip and scale. Stopping an invalid voice does nothing, so this may be called in
// any state.
void AudioSource::HaltRun(Run& r) {
    if (AudioSystem* sys = System()) sys->Stop(r.voice);
    r.voice = {};
    r.state = State::Stopped;
    r.before = 0.0;
    r.waiting = false;
}

// Leaves before and since alone: Play sets them itself, and Update relies on them surviving when
// it restarts a loop's voice.
void AudioSource::StartVoice(Run& r, bool loop) {
    r.voice = {};
    r.waiting = false;
    if (AudioSystem* sys = System()) {
        r.voice = sys->Play(r.clip, loop, Effective(r.scale));
        r.waiting = sys->Waiting(r.voice);
    }
}

void AudioSource::CatchUpWaiting() {
    AudioSystem* sys = System();
    auto catchUp = [&](Run& r) {
        // Waiting also ends when the voice was dropped because its clip failed or no device
        // opened. The clock starts then too, and the run passes silently.
        if (!r.waiting || (sys && sys->Waiting(r.voice))) return;
        r.waiting = false;
        r.since = Now();
    };
    catchUp(main_);
    for (Run& r : oneShots_) catchUp(r);
}

// A main clip that has run out is stopped; one-shots that have run out are let go.
void AudioSource::PruneOneShots() {
    if (main_.state == State::Playing && RunOut(main_, loop_)) HaltRun(main_);
    auto gone = [this](Run& r) {
        if (!RunOut(r, false)) return false;
        // The clock and the device can differ slightly, so the voice may still have a tail to cut.
        // If its channel has passed to another voice, the token no longer matches and nothing is
        // stopped.
        if (AudioSystem* sys = System()) sys->Stop(r.voice);
        return true;
    };
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), gone), oneShots_.end());
}

void AudioSource::ApplyVolume() {
    AudioSystem* sys = System();
    if (!sys) return;
    sys->SetVolume(main_.voice, Effective(main_.scale));
    for (Run& r : oneShots_) sys->SetVolume(r.voice, Effective(r.scale));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (main_.state != State::Stopped) HaltRun(main_);
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    // Must come before loop_ changes: a 2 s clip at 2.1 s has run out under the old setting, and
    // switching the loop on first would revive it at 0.1 s.
    PruneOneShots();
    if (loop == loop_) return;
    if (!loop && main_.state != State::Stopped && main_.clip) {
        // The current pass plays to its end, then the clip stops.
        const double len = main_.clip->Length();
        const double within = len > 0.0 ? std::fmod(Position(main_), len) : 0.0;
        // The clock is rebased to the current pass. With a 4 s clip at 10.5 s, within is 2.5, so
        // the run ends 1.5 s from now; left at 10.5 it would count as run out at once.
        main_.before = within;
        main_.since = Now();
        if (main_.state == State::Playing)
            if (AudioSystem* sys = System()) sys->Expire(main_.voice, len - within);
    }
    loop_ = loop;
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetClipVolume(float scale) {
    // The finite test comes first because clamp lets NaN through.
    clipVolume_ = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 0.0f;
    main_.scale = clipVolume_;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyVolume();
}

void AudioSource::Play() {
    PruneOneShots();
    // Resuming goes through UnPause, so paused one-shots go on as well.
    if (main_.state == State::Paused && main_.clip == clip_) {
        UnPause();
        return;
    }
    // A clip already playing starts over, and with no clip set this just stops the main one.
    HaltRun(main_);
    if (!clip_) return;
    main_.clip = clip_;
    main_.scale = clipVolume_;
    main_.before = 0.0;
    main_.since = Now();
    main_.state = State::Playing;
    StartVoice(main_, loop_);
}

void AudioSource::Pause() {
    PruneOneShots();
    AudioSystem* sys = System();
    auto hold = [&](Run& r) {
        if (r.state != State::Playing) return;
        // Position must be read while the state is still Playing; once Paused, it leaves out the
        // running stretch.
        r.before = Position(r);
        r.state = State::Paused;
        if (sys) sys->Pause(r.voice);
    };
    hold(main_);
    for (Run& r : oneShots_) hold(r);
}

void AudioSource::UnPause() {
    AudioSystem* sys = System();
    auto resume = [&](Run& r) {
        if (r.state != State::Paused) return;
        r.state = State::Playing;
        r.since = Now();
        if (sys) sys->Resume(r.voice);
    };
    resume(main_);
    for (Run& r : oneShots_) resume(r);
}

void AudioSource::Stop() {
    HaltRun(main_);
    // Dropping a Run doesn't silence its voice, which is only a handle, so each one is halted
    // before the list is cleared.
    for (Run& r : oneShots_) HaltRun(r);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    // The state stays Playing until the next prune, so the clock is checked here as well.
    return main_.state == State::Playing && !RunOut(main_, loop_);
}

bool AudioSource::IsPaused() const {
    return main_.state == State::Paused;
}

double AudioSource::Time() const {
    if (main_.state == State::Stopped || !main_.clip) return 0.0;
    const double len = main_.clip->Length();
    const double pos = Position(main_);
    // A clip of zero length would make fmod return NaN.
    if (len <= 0.0) return 0.0;
    return loop_ ? std::fmod(pos, len) : std::min(pos, len);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    PruneOneShots();
    if (!clip) return;
    Run r;
    r.clip = std::move(clip);
    r.state = State::Playing;
    r.since = Now();
    // There is no upper limit: a scale of 2 at volume 0.4 plays at 0.8, and the mixer caps the
    // product at 1.
    r.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    StartVoice(r, false);
    oneShots_.push_back(std::move(r));
}

size_t AudioSource::OneShotCount() const {
    return size_t(std::count_if(oneShots_.begin(), oneShots_.end(),
                                [this](const Run& r) { return !RunOut(r, false); }));
}

std::vector<AudioSource::OneShotInfo> AudioSource::OneShots() const {
    std::vector<OneShotInfo> out;
    for (const Run& r : oneShots_)
        if (!RunOut(r, false)) out.push_back({r.clip, r.scale});
    return out;
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    CatchUpWaiting();
    PruneOneShots();
    // A loop switched on while its clip was already playing once: the device voice ends with the clip,
    // so it is started again looping (the clock has gone on looping all along).
    if (main_.state == State::Playing && loop_) {
        AudioSystem* sys = System();
        // Without the DeviceOpen test a silent run would ask for a new voice every frame, as
        // nothing ever sounds there.
        if (sys && sys->DeviceOpen() && !sys->Sounding(main_.voice)) StartVoice(main_, true);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::ReadFields(AudioSource& s, const JsonReader& r, const TemplateContext& ctx) {
    if (r.Has("clip") && !r.String("clip").empty()) {
        const std::string path = r.FileRef("clip", ctx.assets);
        if (!ctx.root) {
            // The result is dropped: with no root there is no world to play in.
            LoadSynthDescription(ctx.assets, path);  // validating: the description must be sound
        } else if (AudioSystem* sys = AudioSystem::Of(ctx.root->GetWorld())) {
            s.SetClip(sys->LoadClip(path));
        } else {
            // With no audio system the source gets a clip of its own, not shared by path, which
            // still supplies the length for its clock.
            s.SetClip(std::make_shared<AudioClip>(path, LoadSynthDescription(ctx.assets, path)));
        }
    }
    s.loop_ = r.Bool("loop", false);
    s.mute_ = r.Bool("mute", false);
    float v = r.Float("volume", 1.0f);
    // Written as a negated range so that NaN is refused too.
    if (!(v >= 0.0f && v <= 1.0f)) r.Fail("volume", "expected a number from 0 to 1");
    s.volume_ = v;
    s.playOnAwake = r.Bool("playOnAwake", false);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", &AudioSource::ReadFields);
}

}  // namespace engine
