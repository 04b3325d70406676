/*
 * Runs tweens through time: a step waits out the delay, reads the start values, then moves the
 * position pass by pass and renders a value at each stop. A sequence is itself such a tween, but
 * its rendering moves a playhead over a sorted list of items and drives each nested tween from
 * there, so nested tweens never advance on their own. User callbacks can kill, restart or complete
 * the tween that is running them. Code that fires one therefore compares killed and generation
 * with what it saw before and stops if the tween was moved elsewhere.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine::detail {

// A null target leaves hasTarget false, so TargetAlive stays true and the tween never dies for
// want of a target.
TweenCore::TweenCore(TweenSystem& sys, const Object* t, TweenProperty prop) : system(sys), property(prop) {
    if (t) {
        target = Ref<Object>(const_cast<Object*>(t));
        hasTarget = true;
        targetPtr = t;
    }
}

bool TweenCore::Active() const {
    if (killed || !TargetAlive()) return false;
    // A nested tween is active only while every sequence around it is.
    return parent ? parent->Active() : true;
}

double TweenCore::Elapsed(bool includeLoops) const {
    double d = LoopDuration();
    if (!includeLoops) return complete ? d : position;
    // A finished tween has counted its last loop and also keeps position at the full pass, so
    // adding the two would count that pass twice.
    if (complete) return d * (loops < 1 ? 1 : loops);
    return completedLoops * d + position;
}

float TweenCore::EvaluateCustom(float t) const {
    // An authored curve is used as given, but the ends stay exact.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The result is not clamped, so a curve may overshoot 0..1 between its ends.
    return customEase(t);
}

Ease TweenCore::DefaultEase() const {
    return system.DefaultEase();
}

// Every user callback goes through here. An exception it throws is handed to the system with the
// callback's name instead of unwinding through the step.
void TweenCore::Fire(const std::function<void()>& callback, const char* what, bool internal) {
    if (!callback || killed) return;
    if (!TargetAlive()) {
        killed = true;  // its target is gone: it dies without a word
        return;
    }
    if (system.Suppressed(this, internal)) return;
    std::function<void()> fn = callback;  // the callback may replace itself
    try {
        fn();
    } catch (...) {
        system.ReportException(*this, what, std::current_exception());
    }
}

void TweenCore::DoStartup() {
    if (startupDone) return;
    startupDone = true;
    Startup();
    // A From tween shows its start value at once, even during its delay. A sequence is left out
    // because its nested From tweens write their own.
    if (EarlyStartup() && !IsSequence()) Render(0.0, 0);
}

void TweenCore::Render(double pos, int loopIndex) {
    ApplyFraction(Evaluate(Fraction(pos, LoopDuration(), loopIndex)), loopIndex);
}

void TweenCore::ResetToStart() {
    if (startupDone) Render(0.0, 0);
}

// dt is in seconds. The order matters: early start values, delay, start values, OnStart, then
// movement.
void TweenCore::Advance(double dt) {
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    const uint64_t gen = generation;
    if (!startupDone && EarlyStartup()) {
        DoStartup();
        if (killed || gen != generation) return;
    }
    if (elapsedDelay < delay) {
        elapsedDelay += dt;
        if (elapsedDelay < delay - kTimeEpsilon) return;
        // Time beyond the delay is played in the same step: with a delay of 0.5, 0.49 waited and a
        // dt of 0.016, the tween starts and moves on by 0.006.
        dt = std::max(0.0, elapsedDelay - delay);
        elapsedDelay = delay;
    }
    if (!startupDone) DoStartup();
    if (!startFired) {
        startFired = true;
        Fire(onStart, "OnStart");
        // OnStart may also have paused the tween, in which case this step must not move it.
        if (killed || gen != generation || !playing) return;
    }
    AdvanceBy(dt);
}

void TweenCore::AdvanceBy(double dt) {
    const uint64_t gen = generation;
    auto overtaken = [&] { return killed || gen != generation; };
    const double d = LoopDuration();
    // Most steps land inside the pass under way: no loop or end to see to.
    if (d > kTimeEpsilon && position + dt < d - kTimeEpsilon) {
        position += dt;
        Render(position, completedLoops);
        if (onUpdate && !overtaken()) Fire(onUpdate, "OnUpdate");
        return;
    }
    if (d <= kTimeEpsilon) {
        // A pass that takes no time ends at once: all of them, or one per step when looping forever.
        int passes = Infinite() ? 1 : loops - completedLoops;
        // With a finite count the loop always leaves through Finish, since the last pass reaches
        // loops; only a forever tween gets past it.
        for (int i = 0; i < passes; ++i) {
            Render(d, completedLoops);
            if (overtaken()) return;
            ++completedLoops;
            if (!Infinite() && completedLoops >= loops) {
                Fire(onUpdate, "OnUpdate");
                if (overtaken()) return;
                Fire(onStepComplete, "OnStepComplete");
                if (overtaken()) return;
                Finish();
                return;
            }
            Fire(onStepComplete, "OnStepComplete");
            if (overtaken()) return;
        }
        Fire(onUpdate, "OnUpdate");
        return;
    }
    position += dt;
    int guard = 0;
    while (position >= d - kTimeEpsilon) {
        // Time left over carries into the next pass, so looping does not drift: a pass of 1.0
        // reached at 1.02 starts the next one at 0.02.
        double leftover = position - d;
        // The exact end of the pass is rendered even when the step jumps past it, so
        // OnStepComplete sees the end value.
        Render(d, completedLoops);
        if (overtaken()) return;
        ++completedLoops;
        if (!Infinite() && completedLoops >= loops) {
            position = d;
            Fire(onUpdate, "OnUpdate");
            if (overtaken()) return;
            Fire(onStepComplete, "OnStepComplete");
            if (overtaken()) return;
            Finish();
            return;
        }
        Fire(onStepComplete, "OnStepComplete");
        if (overtaken()) return;
        position = std::max(0.0, leftover);
        // Zero is below the loop's limit because d exceeds kTimeEpsilon here, so this ends the
        // loop and drops the remaining time.
        if (++guard > 100000) position = 0.0;  // a huge step over a tiny loop: do not spin
    }
    Render(position, completedLoops);
    if (overtaken()) return;
    Fire(onUpdate, "OnUpdate");
}

// A nested tween is never killed here, since its sequence may rewind and play it again.
void TweenCore::Finish() {
    complete = true;
    playing = false;
    Fire(onComplete, "OnComplete");
    // OnComplete may have restarted it; then it lives on.
    if (complete && autoKill && !killed && !parent) killed = true;
}

void TweenCore::CompleteNow(bool withCallbacks) {
    if (killed || parent || Infinite() || complete) return;
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    // Bumped before the copy below is taken: a step already under way sees the jump and stops,
    // while this call goes on with the new number.
    ++generation;
    ++revision;
    const uint64_t gen = generation;
    TweenSystem::SuppressScope quiet(system, withCallbacks ? nullptr : this);
    // The delay counts as waited.
    elapsedDelay = delay;
    DoStartup();
    if (killed || gen != generation) return;
    if (!startFired) {
        startFired = true;
        Fire(onStart, "OnStart");
        if (killed || gen != generation) return;
    }
    const double d = LoopDuration();
    // Time to the end of the last loop. With passes of 2 s, 3 loops, one completed and position
    // 0.5, that is 6 - 2.5 = 3.5, and AdvanceBy walks through both remaining pass ends.
    double remaining = d * loops - (completedLoops * d + position);
    AdvanceBy(std::max(0.0, remaining) + kTimeEpsilon);
}

void TweenCore::KillNow(bool completeFirst) {
    if (killed || parent) return;
    if (completeFirst && !complete) {
        // CompleteNow refuses forever loops, so the count is made finite first: with 4 loops
        // completed, loops becomes 5.
        if (Infinite()) loops = completedLoops + 1;  // the current pass becomes the last
        CompleteNow(true);
    }
    killed = true;
    ++generation;
    ++revision;
}

// startupDone is kept, so a restarted tween reuses the start and end values it read the first
// time. Clearing startFired makes OnStart fire again.
void TweenCore::RestartNow(bool includeDelay, bool andPlay) {
    if (killed || parent) return;
    ++generation;
    ++revision;
    ResetToStart();
    position = 0.0;
    completedLoops = 0;
    complete = false;
    startFired = false;
    elapsedDelay = includeDelay ? 0.0 : delay;
    playing = andPlay;
}

// ---- shakes ----

namespace {
// The direction is projected on one axis, so the offset stays within strength: strength 10 at 60
// degrees with decay 0.5 gives 2.5.
inline float ShakeOffset(float strength, float angleDeg, float decay) {
    return std::cos(angleDeg * kDeg2Rad) * strength * decay;
}
inline Vec2 ShakeOffset(Vec2 strength, float angleDeg, float decay) {
    float r = angleDeg * kDeg2Rad;
    return {std::cos(r) * strength.x * decay, std::sin(r) * strength.y * decay};
}
}  // namespace

// Precomputes the offsets that ApplyFraction interpolates between. A vibrato of 10 over 0.5 s
// gives n = 5 and six points; the first and last stay zero, so the shake begins and ends exactly
// on the start value.
template <class T>
void ShakeTween<T>::Startup() {
    start_ = get_();
    // One direction change per 1/vibrato seconds; at least one swing out and back.
    int n = std::max(2, int(double(vibrato_) * duration_));
    points_.assign(size_t(n) + 1, T{});
    Random& rng = system.Rng();
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
        // Half a turn plus or minus randomness_, so each swing heads roughly back across the
        // start.
        if (i > 1) angle += 180.0f + rng.Range(-randomness_, randomness_);
        // For n = 5 the decay runs 0.8, 0.6, 0.4, 0.2.
        float decay = fadeOut_ ? float(n - i) / float(n) : 1.0f;
        points_[size_t(i)] = ShakeOffset(strength_, angle, decay);
    }
}

// Startup is defined in this source file, so each value type that is shaken needs an instantiation
// here.
template class ShakeTween<float>;
template class ShakeTween<Vec2>;

// ---- sequences ----

SequenceCore::SequenceCore(TweenSystem& sys, const Object* owner)
    : TweenCore(sys, owner, TweenProperty::Sequence) {
    // Without this the system's default ease would bend the playhead's time and, with it, every
    // nested tween's.
    ease = Ease::Linear;
}

void SequenceCore::CheckOpen() const {
    if (locked_ || startupDone)
        throw std::logic_error("a sequence cannot be changed once it has started or been nested");
}

// Keeps items_ sorted by start, then order. MoveTo relies on this when it stops at the first item
// beyond the playhead.
void SequenceCore::Place(SequenceItem item) {
    auto it = std::upper_bound(items_.begin(), items_.end(), item,
                               [](const SequenceItem& a, const SequenceItem& b) {
                                   return a.start < b.start || (a.start == b.start && a.order < b.order);
                               });
    items_.insert(it, std::move(item));
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    CheckOpen();
    if (tween.get() == this) throw std::logic_error("a sequence cannot contain itself");
    if (tween->parent) throw std::logic_error("this tween is already part of a sequence");
    if (tween->startupDone || tween->startFired)
        throw std::logic_error("a tween that has already started cannot be added to a sequence");
    if (tween->Infinite()) {
        log::Warning("a tween looping forever was added to a sequence; it plays once there");
        tween->loops = 1;
    }
    // The item's span is measured once below, so a nested sequence must not change length
    // afterwards.
    if (tween->IsSequence()) static_cast<SequenceCore&>(*tween).Lock();
    at = std::max(0.0, at);
    tween->parent = this;
    tween->playing = true;
    SequenceItem item;
    item.start = at;
    item.order = nextOrder_++;
    item.tween = tween;
    item.span = tween->Span();
    // The length only ever grows: a tween with a 0.5 s delay and two 1 s loops has a span of 2.5,
    // so inserted at 1.0 it stretches the sequence to at least 3.5.
    duration_ = std::max(duration_, at + item.span);
    lastInsert_ = at;
    Place(std::move(item));
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn, bool first) {
    CheckOpen();
    at = std::max(0.0, at);
    SequenceItem item;
    item.start = at;
    // Counting down from zero puts a prepended callback ahead of everything else at the same time,
    // including callbacks prepended earlier.
    item.order = first ? --firstOrder_ : nextOrder_++;
    item.callback = std::move(fn);
    duration_ = std::max(duration_, at);
    Place(std::move(item));
}

void SequenceCore::Shift(double by) {
    CheckOpen();
    by = std::max(0.0, by);
    for (auto& i : items_) i.start += by;
    duration_ += by;
}

void SequenceCore::Extend(double by) {
    CheckOpen();
    duration_ += std::max(0.0, by);
}

void SequenceCore::Startup() {
    locked_ = true;
    // A nested sequence only locks itself, because the outermost one has already gone through its
    // From tweens.
    if (!parent) StartupFromTweens();
}

void SequenceCore::StartupFromTweens() {
    for (auto& item : items_) {
        if (!item.tween) continue;
        TweenCore& c = *item.tween;
        if (c.IsSequence()) {
            static_cast<SequenceCore&>(c).StartupFromTweens();
        } else if (c.EarlyStartup() && c.TargetAlive() && !c.killed) {
            try {
                c.DoStartup();
            } catch (...) {
                system.ReportException(c, "start", std::current_exception());
                // A tween that fails to start is dropped alone; the rest of the sequence plays on.
                c.killed = true;
            }
        }
    }
}

void SequenceCore::Render(double pos, int loopIndex) {
    const uint64_t gen = generation;
    // An earlier pass cannot be reached by moving the playhead, so the timeline starts over from
    // pass 0.
    if (loopIndex < pass_) ResetToStart();
    while (pass_ < loopIndex) {
        // Passes jumped over are played to their end one by one, so their callbacks and end values
        // are not skipped. Going from pass 0 to 2 finishes 0 and 1 first.
        MoveTo(Backward(pass_) ? 0.0 : duration_);
        if (killed || gen != generation) return;
        BeginPass(pass_ + 1);
    }
    float t = duration_ > kTimeEpsilon ? float(pos / duration_) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // The flip comes before easing: 1 s into a backward pass of 4 s gives 0.75, which puts a
    // linear playhead at 3 s.
    if (Backward(pass_)) t = 1.0f - t;
    // An ease may overshoot 0..1, but the playhead must stay on the timeline.
    MoveTo(std::clamp(double(Evaluate(t)) * duration_, 0.0, duration_));
}

void SequenceCore::BeginPass(int pass) {
    pass_ = pass;
    fresh_ = true;
    // A yoyo pass keeps the playhead and the items as the last pass left them, since it continues
    // from that end.
    if (loopType != LoopType::Yoyo) {
        // Restart (and Incremental, which a timeline cannot continue): everything back to its start.
        RewindItems();
        playhead_ = 0.0;
    }
}

void SequenceCore::ResetToStart() {
    RewindItems();
    pass_ = 0;
    playhead_ = 0.0;
    fresh_ = true;
}

void SequenceCore::RewindItems() {
    // Latest first, so that an object tweened twice ends at the start value of its first tween.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        // Items not reached in this pass have written nothing, so there is nothing to undo.
        if (!it->tween || it->local < 0.0) continue;
        TweenCore& c = *it->tween;
        if (!c.killed && c.TargetAlive()) {
            try {
                c.ResetToStart();
            } catch (...) {
                system.ReportException(c, "rewind", std::current_exception());
                c.killed = true;
            }
        }
        c.position = 0.0;
        c.completedLoops = 0;
        c.complete = false;
        c.startFired = false;
        it->local = -1.0;
    }
}

void SequenceCore::MoveTo(double to) {
    const uint64_t gen = generation;
    const double from = playhead_;
    // A pass's starting point counts as crossed only on the first pass and after a restart: a yoyo
    // turning round does not fire the callbacks at its turning point twice.
    const bool includeStart = fresh_ && (pass_ == 0 || loopType != LoopType::Yoyo);
    fresh_ = false;
    // Set before any callback runs: if one restarts the sequence, the reset playhead must not be
    // overwritten afterwards.
    playhead_ = to;
    // Items count as reached a hair early (the same slack as a pass's end), so that frame times that
    // add up to a shade under an item's time do not hold it back a frame. The shift is the same for
    // both ends of a step, so nothing fires twice.
    if (to >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            SequenceItem& item = items_[i];
            const double at = item.start - kTimeEpsilon;
            if (at > to) break;
            if (item.callback) {
                // For an item at 1.0, at is 0.999999. A step ending at 0.9999995 fires it, and the
                // next step, starting there, does not.
                if (at > from || (includeStart && at >= from - kTimeEpsilon))
                    Fire(item.callback, "callback", true);
            } else {
                double local = std::clamp(to - item.start, 0.0, item.span);
                // Skips tweens already at their end or not moved. As local begins at -1, a tween
                // with no length still gets driven once.
                if (item.local >= item.span || local <= item.local) continue;
                Drive(item, local);
            }
            if (killed || gen != generation) return;
        }
    } else {
        // Going back, later items are undone first, so an object tweened twice ends on the earlier
        // tween's value.
        for (size_t i = items_.size(); i-- > 0;) {
            SequenceItem& item = items_[i];
            if (item.callback) {
                const double at = item.start + kTimeEpsilon;
                if (at >= to && (at < from || (includeStart && at <= from + kTimeEpsilon)))
                    Fire(item.callback, "callback", true);
            } else {
                if (item.local < 0.0) continue;
                double local = std::clamp(to - item.start, 0.0, item.span);
                if (local >= item.local) continue;
                Drive(item, local);
            }
            if (killed || gen != generation) return;
        }
    }
}

// Puts a nested tween at local seconds, delay included. State is computed from that time rather
// than accumulated, so the playhead can jump or run backwards.
void SequenceCore::Drive(SequenceItem& item, double local) {
    TweenCore& c = *item.tween;
    const bool backward = local < item.local;
    // Stored before callbacks run, so a rewind made by one of them keeps its -1.
    item.local = local;
    if (c.killed || !c.TargetAlive()) return;  // its target is gone: that part of the timeline is empty
    try {
        double t = local - c.delay;
        if (t < 0.0) {
            // Moving back into the delay restores the start value; moving forward through it, a
            // tween that has not started yet writes nothing.
            if (c.startupDone) c.ResetToStart();
            c.position = 0.0;
            c.completedLoops = 0;
            c.complete = false;
            return;
        }
        if (!c.startupDone) c.DoStartup();
        if (!c.startFired) {
            c.startFired = true;
            c.Fire(c.onStart, "OnStart");
        }
        if (c.killed) return;
        const double d = c.LoopDuration();
        const int n = std::max(1, c.loops);
        int li;
        double pos;
        if (d <= kTimeEpsilon) {
            li = n - 1;
            pos = 0.0;
        } else {
            // The cap keeps the very end in the last loop: with three 1 s loops, t = 2.4 gives
            // loop 2 at 0.4, and t = 3 gives loop 2 at 1.0 rather than loop 3 at 0.
            li = std::min(int(t / d), n - 1);
            pos = std::clamp(t - li * d, 0.0, d);
        }
        c.Render(pos, li);
        c.position = pos;
        c.Fire(c.onUpdate, "OnUpdate");
        const bool done = t >= d * n - kTimeEpsilon;
        const int doneLoops = done ? n : li;
        // Going backwards lowers the counters without firing OnStepComplete or OnComplete, so both
        // can fire again when the playhead next comes forward.
        if (backward) {
            c.completedLoops = doneLoops;
            c.complete = done;
            return;
        }
        // One step may cross several loop ends; each gets its own callback.
        while (c.completedLoops < doneLoops && !c.killed) {
            ++c.completedLoops;
            c.Fire(c.onStepComplete, "OnStepComplete");
        }
        if (done && !c.complete && !c.killed) {
            c.complete = true;
            c.Fire(c.onComplete, "OnComplete");
        }
    } catch (...) {
        system.ReportException(c, "update", std::current_exception());
        c.killed = true;
    }
}

}  // namespace engine::detail
