#pragma once
// The tween engine: moves, rotations, scales, shakes, value / colour / fade tweens and sequences,
// advanced in the world's timer phase (after the delayed calls), in game or real time.
//
// Every tween is bound to a target (a scene object, or the owner given for a value tween): when the
// target is destroyed its tweens die silently, without callbacks. An exception escaping a callback is
// logged through the world and the tweens go on. Callbacks may create and kill tweens freely; tweens
// created during the timer phase start in the next one.
//
//   auto& tweens = TweenSystem::Of(world);            // or the Tweens:: shortcuts below
//   tweens.Move(obj, {0, 3}, 0.5f).SetEase(Ease::OutBack);
//   Tweens::Scale(obj, 1.0f, 0.2f).From(0.0f).SetUpdate(TimeKind::Real);
//   Tweens::NewSequence(panel)
//       .Append(Tweens::TweenFade(img, getA, setA, 1.0f, 0.3f))
//       .AppendInterval(0.1f)
//       .AppendCallback([] { ... })
//       .SetUpdate(true);
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenCore;
}

class TweenSystem : public Subsystem {
  public:
    TweenSystem();
    ~TweenSystem() override;

    // The world's tween system; throws std::logic_error when none was added with
    // world.AddSubsystem<TweenSystem>().
    static TweenSystem& Of(World& world);

    // ---- transforms (the target is the scene object) ----
    Tween Move(SceneObject* target, Vec2 to, float duration);  // world position
    Tween MoveX(SceneObject* target, float to, float duration);
    Tween MoveY(SceneObject* target, float to, float duration);
    Tween LocalMove(SceneObject* target, Vec2 to, float duration);
    Tween LocalMoveX(SceneObject* target, float to, float duration);
    Tween LocalMoveY(SceneObject* target, float to, float duration);
    // Rotation about z in degrees (world or local).
    Tween Rotate(SceneObject* target, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(SceneObject* target, float toDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
    // Local scale, uniform or per axis.
    Tween Scale(SceneObject* target, float to, float duration);
    Tween Scale(SceneObject* target, Vec2 to, float duration);

    // ---- shakes of the local position / rotation; they end exactly where they started ----
    // strength: the largest offset per axis; vibrato: direction changes per second; randomness: how far
    // (0..180 degrees) each new direction may stray from the opposite of the last; fadeOut: the
    // offsets shrink to nothing towards the end. Shakes are Linear unless given an ease.
    Tween ShakePosition(SceneObject* target, float duration, Vec2 strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    Tween ShakePosition(SceneObject* target, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    Tween ShakeRotation(SceneObject* target, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);

    // The same shakes of any value through accessors (a UI element's anchored position, say).
    Tween ShakeVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                    float duration, Vec2 strength, int vibrato = 10, float randomness = 90.0f,
                    bool snapping = false, bool fadeOut = true,
                    TweenProperty property = TweenProperty::Position);
    Tween ShakeFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                     float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                     bool snapping = false, bool fadeOut = true,
                     TweenProperty property = TweenProperty::Value);

    // ---- values through accessors; the tween dies with `owner` (none: it lives until it ends) ----
    Tween TweenFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
    Tween TweenVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                    float duration);
    Tween TweenColor(const Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                     Color to, float duration);
    // An alpha tween (a float tween that IsTweening / KillTweensOf know as TweenProperty::Alpha).
    Tween TweenFade(const Object* owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                    float to, float duration);

    // An empty sequence; with an owner it dies with it.
    Sequence NewSequence(const Object* owner = nullptr);

    // ---- by target (tweens nested in sequences are left to their sequence) ----
    // Kills the target's tweens (of one property, or all); returns how many.
    int KillTweensOf(const Object* target, bool complete = false,
                     TweenProperty property = TweenProperty::Any);
    int CompleteTweensOf(const Object* target);
    int PauseTweensOf(const Object* target);
    int PlayTweensOf(const Object* target);
    // Back to their start values and playing again.
    int RestartTweensOf(const Object* target);
    // Whether a live tween (standalone or inside a live sequence) animates the target.
    bool IsTweening(const Object* target, TweenProperty property = TweenProperty::Any) const;
    std::vector<Tween> TweensOf(const Object* target) const;
    int KillAll(bool complete = false);
    // Live tweens that are not nested.
    size_t ActiveCount() const;

    // The ease of tweens that were given none (OutQuad, like the common tween libraries).
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const { return defaultEase_; }
    // Shakes draw from their own source, so they do not shift the game's random draws.
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

    void OnTimerPhase() override;

    // ---- used by the tweens themselves ----
    Random& Rng() { return random_; }
    // While a tween completes without callbacks, callbacks other than its own are held back.
    struct SuppressScope {
        SuppressScope(TweenSystem& s, const detail::TweenCore* owner);
        ~SuppressScope();
        TweenSystem& system;
        const detail::TweenCore* previous;
    };
    bool Suppressed(const detail::TweenCore* t, bool internal) const {
        return quietOwner_ && (t != quietOwner_ || internal);
    }
    // Logs an exception from a tween's callback or accessor through the world (counted there).
    void ReportException(const detail::TweenCore& t, const char* what, std::exception_ptr error);

  private:
    template <class T>
    Tween AddValue(const Object* target, TweenProperty prop, std::function<T()> get,
                   std::function<void(T)> set, T to, float duration, bool shortest = false);
    template <class T>
    Tween AddShake(const Object* target, TweenProperty prop, std::function<T()> get,
                   std::function<void(T)> set, float duration, T strength, int vibrato, float randomness,
                   bool snapping, bool fadeOut);
    Tween Register(std::shared_ptr<detail::TweenCore> core);
    template <class F>
    int ForEachOf(const Object* target, TweenProperty property, F&& fn);

    // Move tweens that run inside a pass are stepped from a flat copy of what such a step needs,
    // kept beside the tween (moves_[i] belongs to tweens_[i], so the frame's order of writes and
    // callbacks stays the list's order): no virtual call, no setter call through std::function, no
    // walk through the tween's flags. A slot is armed after a full step that leaves the tween running
    // inside a pass with nothing a quick step cannot do (no OnUpdate, custom ease or snapping), and
    // trusted only while the tween's revision is the one it copied, its target lives and the step
    // stays inside the pass; anything else goes the full way and re-arms the slot after.
    enum class MoveLane : uint8_t { None, World, Local };
    struct MoveSlot {
        SceneObject* object = nullptr;
        const LifeToken* life = nullptr;  // the target's; the tween's Ref keeps it allocated
        Vec2 start{}, end{};
        double inverse = 0.0;  // 1 / duration
        double limit = 0.0;    // a step reaching this position leaves the pass: the full way
        uint32_t revision = 0;
        MoveLane lane = MoveLane::None;
        bool armed = false;
        bool backward = false;  // a yoyo's way back
        bool real = false;      // unscaled time
        Ease ease = Ease::OutQuad;
    };
    void Arm(MoveSlot& slot, const detail::TweenCore& t) const;
    Tween AddMove(SceneObject* target, MoveLane lane, Tween tween);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<MoveSlot> moves_;
    Ease defaultEase_ = Ease::OutQuad;
    Random random_{0x7e3e11ULL};
    const detail::TweenCore* quietOwner_ = nullptr;
};

// Shortcuts that find the tween system through the target's world.
namespace Tweens {
Tween Move(SceneObject* target, Vec2 to, float duration);
Tween MoveX(SceneObject* target, float to, float duration);
Tween MoveY(SceneObject* target, float to, float duration);
Tween LocalMove(SceneObject* target, Vec2 to, float duration);
Tween LocalMoveX(SceneObject* target, float to, float duration);
Tween LocalMoveY(SceneObject* target, float to, float duration);
Tween Rotate(SceneObject* target, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(SceneObject* target, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(SceneObject* target, float to, float duration);
Tween Scale(SceneObject* target, Vec2 to, float duration);
Tween ShakePosition(SceneObject* target, float duration, Vec2 strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(SceneObject* target, float duration, float strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(SceneObject* target, float duration, float strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// The owner must be a scene object or a component (its world is used).
Tween ShakeVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, float duration,
                Vec2 strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                bool fadeOut = true, TweenProperty property = TweenProperty::Position);
Tween ShakeFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                 float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                 bool snapping = false, bool fadeOut = true, TweenProperty property = TweenProperty::Value);
Tween TweenFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
Tween TweenVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                float duration);
Tween TweenColor(const Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration);
Tween TweenFade(const Object* owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                float to, float duration);
Sequence NewSequence(World& world);
Sequence NewSequence(const Object* owner);
int KillTweensOf(const Object* target, bool complete = false, TweenProperty property = TweenProperty::Any);
bool IsTweening(const Object* target, TweenProperty property = TweenProperty::Any);
int RestartTweensOf(const Object* target);
}  // namespace Tweens

}  // namespace engine
