#pragma once
// The engine side of tweens: the timeline every tween shares (delay, loops, callbacks), the value and
// shake tweens, and sequences. Only the tween module includes this; game code uses Tween.h and
// TweenSystem.h.
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <tweeny/easing.h>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem;

namespace detail {

class SequenceCore;

using FromValue = std::variant<float, Vec2, Color>;

// Time slack when comparing accumulated frame times with durations.
constexpr double kTimeEpsilon = 1e-6;

class TweenCore {
  public:
    TweenCore(TweenSystem& system, const Object* target, TweenProperty property);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // The fields a frame's step reads come first, so that a step touches few cache lines; the
    // callbacks and what only lookups and set-up read come after.

    // ---- state ----
    SequenceCore* parent = nullptr;  // set while nested: the sequence drives this tween
    Ref<Object> target;
    bool hasTarget = false;
    bool killed = false;
    bool playing = true;
    bool startupDone = false;
    bool startFired = false;
    bool complete = false;
    TimeKind timeKind = TimeKind::Game;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool snapping = false;
    int completedLoops = 0;
    double elapsedDelay = 0.0;
    double delay = 0.0;
    double position = 0.0;  // seconds into the current loop
    // A tween's pass length when it never changes (every tween but a sequence); 0: ask LoopDuration.
    double fixedDuration = 0.0;
    // Bumped by every jump (complete, kill, restart, rewind), so a step that ran a callback can tell
    // that the callback took the tween somewhere else and must not go on.
    uint64_t generation = 0;
    // Bumped by everything that changes a running tween from outside its own step (its handle's
    // setters and controls, the system's by-target calls, jumps), so that the system's move lanes can
    // tell that what they copied from it is stale.
    uint32_t revision = 0;
    std::function<void()> onUpdate;
    EaseFunction customEase;

    // ---- identity ----
    TweenSystem& system;
    const Object* targetPtr = nullptr;  // for lookups by target (compared, never dereferenced)
    TweenProperty property;

    // ---- options ----
    int loops = 1;  // -1: forever
    bool autoKill = true;
    bool isFrom = false;
    bool relative = false;
    std::function<void()> onStart, onStepComplete, onComplete;

    bool TargetAlive() const { return !hasTarget || bool(target); }
    bool Active() const;
    bool Infinite() const { return loops < 0; }
    // Delay plus all loops: the room it takes in a sequence.
    double Span() const { return delay + LoopDuration() * (loops < 1 ? 1 : loops); }
    double Elapsed(bool includeLoops) const;

    // ---- timeline ----
    // One timer phase of a tween that is not nested.
    void Advance(double dt);
    // The step of a running tween that stays inside the pass under way, done here without the
    // bookkeeping of Advance (delays, starts, loops, ends). False when the full Advance is needed.
    bool StepWithinPass(double dt) {
        if (fixedDuration <= kTimeEpsilon || !startFired || !startupDone || elapsedDelay < delay ||
            !TargetAlive() || position + dt >= fixedDuration - kTimeEpsilon)
            return false;
        position += dt;
        const uint64_t gen = generation;
        Render(position, completedLoops);
        if (onUpdate && !killed && gen == generation) Fire(onUpdate, "OnUpdate");
        return true;
    }
    void CompleteNow(bool withCallbacks);
    void KillNow(bool complete);
    void RestartNow(bool includeDelay, bool andPlay);
    // Reads the start and end values (once); From tweens write their start value at once.
    void DoStartup();
    bool EarlyStartup() const { return isFrom || HasFromValue(); }
    // Runs a callback unless the target is gone (then the tween dies) or a quiet jump is running;
    // internal marks a sequence's own timeline callbacks.
    void Fire(const std::function<void()>& callback, const char* what, bool internal = false);
    float Evaluate(float t) const {
        if (customEase) return EvaluateCustom(t);
        return EvaluateBuiltIn(ease == Ease::Unset ? DefaultEase() : ease, t);
    }
    // A built-in ease. The default ease and the plain line are most tweens' curves: worked out here,
    // exactly as EaseValue does, without the call.
    static float EvaluateBuiltIn(Ease e, float t) {
        if (e == Ease::OutQuad && t > 0.0f && t < 1.0f)
            return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
        if (e == Ease::Linear) return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : t);
        return EaseValue(e, t);
    }
    // The eased-to-be fraction of a pass at `pos` seconds of `duration` (backwards on a yoyo's way back).
    float Fraction(double pos, double duration, int loopIndex) const {
        float t = duration > kTimeEpsilon ? (pos >= duration ? 1.0f : float(pos / duration)) : 1.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        if (loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1.0f - t;
        return t;
    }

    // ---- per kind ----
    virtual double LoopDuration() const = 0;
    virtual bool IsSequence() const { return false; }
    // Writes the state at `pos` seconds into pass `loopIndex`.
    virtual void Render(double pos, int loopIndex);
    // Writes the start state without callbacks.
    virtual void ResetToStart();
    virtual bool AcceptFrom(const FromValue&) { return false; }
    virtual bool HasFromValue() const { return false; }

  protected:
    float EvaluateCustom(float t) const;
    Ease DefaultEase() const;
    virtual void Startup() = 0;
    virtual void ApplyFraction(float /*eased*/, int /*loopIndex*/) {}
    void AdvanceBy(double dt);
    void Finish();
};

// ---- value arithmetic for the three tweened types ----
// The ends come back exactly as given: a + (b - a) is not always b in floats.
inline float Mix(float a, float b, float t) {
    return t == 0.0f ? a : (t == 1.0f ? b : a + (b - a) * t);
}
inline Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline float Add(float a, float b) {
    return a + b;
}
inline Vec2 Add(Vec2 a, Vec2 b) {
    return a + b;
}
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Sub(float a, float b) {
    return a - b;
}
inline Vec2 Sub(Vec2 a, Vec2 b) {
    return a - b;
}
inline Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Times(float a, float k) {
    return a * k;
}
inline Vec2 Times(Vec2 a, float k) {
    return a * k;
}
inline Color Times(Color a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
inline float Snap(float a) {
    return std::round(a);
}
inline Vec2 Snap(Vec2 a) {
    return {std::round(a.x), std::round(a.y)};
}
inline Color Snap(Color a) {
    return a;
}

// A value read and written through accessors: positions, scales, angles, colours, anything.
template <class T>
class ValueTween final : public TweenCore {
  public:
    ValueTween(TweenSystem& sys, const Object* target, TweenProperty prop, std::function<T()> get,
               std::function<void(T)> set, T to, double duration)
        : TweenCore(sys, target, prop),
          set_(std::move(set)),
          duration_(duration),
          inverseDuration_(duration > 0.0 ? 1.0 / duration : 0.0),
          get_(std::move(get)),
          to_(to) {
        fixedDuration = duration;
    }

    // Angles: the end is moved by whole turns so that the tween turns at most 180 degrees.
    bool shortestRotation = false;

    double LoopDuration() const override { return duration_; }
    bool AcceptFrom(const FromValue& v) override {
        if constexpr (std::is_same_v<T, Vec2>) {
            // A uniform value for both axes (uniform scales are Vec2 tweens).
            if (auto* f = std::get_if<float>(&v)) {
                from_ = Vec2{*f, *f};
                return true;
            }
        }
        if (!std::holds_alternative<T>(v)) return false;
        from_ = std::get<T>(v);
        return true;
    }
    bool HasFromValue() const override { return from_.has_value(); }
    // What the system's move lanes copy once the tween has started.
    T StartValue() const { return start_; }
    T EndValue() const { return end_; }
    double InverseDuration() const { return inverseDuration_; }
    void Render(double pos, int loopIndex) override {
        // pos × (1 / duration): a multiplication instead of a division on every step of every tween.
        float t = duration_ > kTimeEpsilon ? (pos >= duration_ ? 1.0f : float(pos * inverseDuration_)) : 1.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        if (loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1.0f - t;
        ApplyFraction(Evaluate(t), loopIndex);
    }

  protected:
    void Startup() override {
        T current = get_();
        if (isFrom) {
            start_ = relative ? Add(current, to_) : to_;
            end_ = current;
        } else {
            start_ = from_ ? *from_ : current;
            end_ = relative ? Add(start_, to_) : to_;
        }
        if constexpr (std::is_same_v<T, float>) {
            if (shortestRotation) end_ = start_ + std::remainder(end_ - start_, 360.0f);
        }
        change_ = Sub(end_, start_);
    }
    void ApplyFraction(float eased, int loopIndex) final {
        T v = Mix(start_, end_, eased);
        if (loopType == LoopType::Incremental && loopIndex > 0) v = Add(v, Times(change_, float(loopIndex)));
        set_(snapping ? Snap(v) : v);
    }

  private:
    // What a step uses first (see TweenCore), then the rest.
    std::function<void(T)> set_;
    T start_{}, end_{};
    double duration_;
    double inverseDuration_;
    std::function<T()> get_;
    T to_;
    std::optional<T> from_;
    T change_{};
};

// Shakes a value around its start: the offset jumps to a new random direction `vibrato` times a
// second (roughly opposite the last one, within `randomness` degrees), never leaves `strength` on any
// axis, shrinks towards the end with fadeOut, and is exactly zero at the end.
template <class T>
class ShakeTween final : public TweenCore {
  public:
    ShakeTween(TweenSystem& sys, const Object* target, TweenProperty prop, std::function<T()> get,
               std::function<void(T)> set, double duration, T strength, int vibrato, float randomness,
               bool fadeOut)
        : TweenCore(sys, target, prop),
          get_(std::move(get)),
          set_(std::move(set)),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato < 1 ? 1 : vibrato),
          randomness_(randomness < 0 ? 0 : (randomness > 180 ? 180 : randomness)),
          fadeOut_(fadeOut) {
        fixedDuration = duration;
    }

    double LoopDuration() const override { return duration_; }

  protected:
    void Startup() override;
    void ApplyFraction(float eased, int /*loopIndex*/) override {
        const int n = int(points_.size()) - 1;
        float u = (eased < 0 ? 0 : (eased > 1 ? 1 : eased)) * float(n);
        int i = int(u);
        if (i >= n) i = n - 1;
        T v = Add(start_, Mix(points_[size_t(i)], points_[size_t(i) + 1], u - float(i)));
        set_(snapping ? Snap(v) : v);
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    double duration_;
    T strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    T start_{};
    std::vector<T> points_;  // offsets from the start; first and last are zero
};

struct SequenceItem {
    double start = 0.0;
    double order = 0.0;  // among items at the same time: insertion order (prepends go first)
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    double span = 0.0;
    double local = -1.0;  // the nested tween's local time last written in this pass; -1 untouched
};

class SequenceCore final : public TweenCore {
  public:
    SequenceCore(TweenSystem& sys, const Object* owner);

    double LoopDuration() const override { return duration_; }
    bool IsSequence() const override { return true; }
    void Render(double pos, int loopIndex) override;
    void ResetToStart() override;

    // Building; each throws std::logic_error once the sequence has started or is nested.
    void Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> fn, bool first = false);
    void Shift(double by);
    void Extend(double by);
    double Duration() const { return duration_; }
    double LastInsertTime() const { return lastInsert_; }
    void Lock() { locked_ = true; }
    bool Locked() const { return locked_; }
    const std::vector<SequenceItem>& Items() const { return items_; }
    // From tweens anywhere inside write their start values when the outermost sequence starts.
    void StartupFromTweens();

  protected:
    void Startup() override;

  private:
    void CheckOpen() const;
    void Place(SequenceItem item);
    bool Backward(int pass) const { return loopType == LoopType::Yoyo && (pass & 1); }
    void MoveTo(double to);
    void BeginPass(int pass);
    void RewindItems();
    void Drive(SequenceItem& item, double local);

    std::vector<SequenceItem> items_;
    double duration_ = 0.0;
    double lastInsert_ = 0.0;
    double nextOrder_ = 0.0;
    double firstOrder_ = 0.0;
    bool locked_ = false;
    int pass_ = 0;
    double playhead_ = 0.0;
    bool fresh_ = true;
};

// Turns cores into handles and back.
struct HandleAccess {
    template <class H>
    static std::shared_ptr<TweenCore> Core(const H& h) {
        return h.core_.lock();
    }
    static Tween MakeTween(const std::shared_ptr<TweenCore>& c) {
        Tween t;
        t.core_ = c;
        return t;
    }
    static Sequence MakeSequence(const std::shared_ptr<TweenCore>& c) {
        Sequence s;
        s.core_ = c;
        return s;
    }
};

}  // namespace detail
}  // namespace engine
