#pragma once
// Handles to tweens and sequences. The TweenSystem owns every tween; a handle is a small weak
// reference that goes inactive once its tween is killed, completed (with auto-kill) or its target is
// destroyed. Every call on an inactive handle does nothing, so holders never have to check first.
//
// Options are chained right after creation:
//   Tweens::Move(obj, {0, 3}, 0.5f).SetEase(Ease::OutBack).SetUpdate(TimeKind::Real).OnComplete(fn);
// A tween starts in the first timer phase after it was created: its start value is read then (after
// its delay), so the creator may still place the object in the same frame.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
struct HandleAccess;
}  // namespace detail

// Maps a time fraction 0..1 to an eased fraction (e.g. an AnimationCurve authored as an ease).
using EaseFunction = std::function<float(float)>;

// What a tween animates, for IsTweening / KillTweensOf filters.
enum class TweenProperty { Any, Position, Rotation, Scale, Color, Alpha, Value, Sequence };

// Rotations: Fast turns the shortest way (at most 180 degrees), FastBeyond360 goes exactly from the
// start angle to the given one (several turns if asked).
enum class RotateMode { Fast, FastBeyond360 };

template <class Self>
class TweenHandle {
  public:
    // ---- options (before or while it plays) ----
    Self& SetEase(Ease ease);
    Self& SetEase(EaseFunction curve);
    // count: total number of passes (1 = play once), -1 = forever. Ignored on a tween already nested in a
    // sequence (its place in the sequence is fixed when it is added).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // Seconds to wait before starting, in the tween's own kind of time.
    Self& SetDelay(float seconds);
    // Game time (scaled, the default) or real time (unscaled). Nested tweens follow their sequence.
    Self& SetUpdate(TimeKind kind);
    Self& SetUpdate(bool realTime) { return SetUpdate(realTime ? TimeKind::Real : TimeKind::Game); }
    // With auto-kill off a completed tween stays alive (inactive but restartable) until killed.
    Self& SetAutoKill(bool autoKill);
    Self& OnStart(std::function<void()> fn);         // when it first plays, after its delay
    Self& OnUpdate(std::function<void()> fn);        // after every step that changed its value
    Self& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Self& OnComplete(std::function<void()> fn);      // at the end of the last loop

    // ---- control (no effect on tweens nested in a sequence: the sequence drives them) ----
    Self& Pause();
    Self& Play();
    // Back to the start (start value written) and playing again; the delay is waited again if asked.
    Self& Restart(bool includeDelay = true);
    // Back to the start (start value written) and paused.
    Self& Rewind();
    // Stops it. With complete, it first jumps to its end value and fires OnComplete (a forever loop
    // ends at the end of its current pass).
    void Kill(bool complete = false);
    // Jumps to the end of its last loop, as if its time had passed; OnComplete fires. For a sequence,
    // withCallbacks also fires the callbacks and nested tweens' callbacks it jumps over. No effect on
    // forever loops.
    void Complete(bool withCallbacks = true);

    // ---- queries ----
    // Not killed, target alive. A completed tween without auto-kill stays active.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay (all loops, or the current loop only).
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for forever).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

  protected:
    friend struct detail::HandleAccess;
    TweenHandle() = default;
    Self& self() { return static_cast<Self&>(*this); }
    std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
  public:
    Tween() = default;
    // Plays from the value given at creation to the value the target has when the tween starts.
    Tween& From();
    // Plays from this value (written when the tween starts) to the one given at creation. The type
    // must match the tween's value (a float also serves a Vec2 tween, on both axes, as for uniform
    // scales); a mismatch throws std::logic_error.
    Tween& From(float value);
    Tween& From(Vec2 value);
    Tween& From(Color value);
    // The value given at creation is an offset from the start value (end = start + value).
    Tween& SetRelative(bool relative = true);
    // Written values are rounded to whole units.
    Tween& SetSnapping(bool snapping = true);

  private:
    friend struct detail::HandleAccess;
};

// A timeline of tweens and callbacks, played as one tween. Build it completely before it starts
// (changes after it started throw std::logic_error); nested tweens are driven by the sequence only,
// and a nested tween's start value is read when the sequence's playhead first reaches it.
class Sequence : public TweenHandle<Sequence> {
  public:
    Sequence() = default;
    // At the end of the sequence so far.
    Sequence& Append(const Tween& t);
    Sequence& Append(const Sequence& s);
    // At the start of the sequence; everything else moves later by its length.
    Sequence& Prepend(const Tween& t);
    Sequence& Prepend(const Sequence& s);
    // At the same time as the most recently appended, prepended or inserted item.
    Sequence& Join(const Tween& t);
    Sequence& Join(const Sequence& s);
    // At the given time from the sequence's start.
    Sequence& Insert(float atTime, const Tween& t);
    Sequence& Insert(float atTime, const Sequence& s);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

  private:
    friend struct detail::HandleAccess;
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace engine
