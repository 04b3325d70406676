/*
 * Creates tweens, keeps them in one list and advances them once per timer phase. The public
 * factories wrap a getter and setter in a core, and registration appends it to tweens_ together
 * with a slot in moves_, so both vectors must change in step. OnTimerPhase walks that list, taking
 * a short path for armed position tweens and the core's own stepping for the rest, then compacts
 * finished entries away. Operations by target work on the same list and bump a tween's revision,
 * which makes the short path distrust its copied data. The Tweens functions at the end find the
 * system through an object's world and forward to it.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::HandleAccess;
using detail::SequenceCore;
using detail::ShakeTween;
using detail::TweenCore;
using detail::ValueTween;

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.GetSubsystem<TweenSystem>()) return *s;
    throw std::logic_error(
        "this world has no tween system (add one with world.AddSubsystem<engine::TweenSystem>())");
}

// The outermost scope wins: quietOwner_ is set only when no owner is in force, so a scope opened
// inside another leaves the first tween as the one whose own callbacks may still run. A null owner
// changes nothing.
TweenSystem::SuppressScope::SuppressScope(TweenSystem& s, const TweenCore* owner)
    : system(s), previous(s.quietOwner_) {
    if (owner && !previous) system.quietOwner_ = owner;
}

// Puts back what the constructor saw, so scopes must end in the reverse order of their creation.
// Only the scope that set quietOwner_ clears it; an inner one writes the same owner back.
TweenSystem::SuppressScope::~SuppressScope() {
    system.quietOwner_ = previous;
}

namespace {
// Builds the description used in error messages. The target is resolved through its reference
// first, so a destroyed object is reported as such and is never asked for its path or type name.
std::string Describe(const TweenCore& t) {
    if (!t.hasTarget) return "a tween without target";
    Object* o = t.target.Get();
    if (!o) return "a tween of a destroyed object";
    if (auto* so = dynamic_cast<SceneObject*>(o)) return "a tween of '" + so->Path() + "'";
    if (auto* c = dynamic_cast<Component*>(o))
        return "a tween of " + c->TypeName() + " on '" + c->Owner().Path() + "'";
    return "a tween";
}
}  // namespace

// Turns a caught exception into a guarded call: the stored exception is rethrown inside
// World::Guard, so it goes through the same handling as one thrown directly by guarded code. The
// label carries the stage and the tween's description.
void TweenSystem::ReportException(const TweenCore& t, const char* what, std::exception_ptr error) {
    std::string where = std::string("tween ") + what + " (" + Describe(t) + ")";
    GetWorld().Guard(where, [error] { std::rethrow_exception(error); });
}

// The one place, besides NewSequence, where a tween enters the system. Its slot starts with lane
// None and unarmed, so it takes the full path until AddMove gives it a lane and a later step arms
// it.
Tween TweenSystem::Register(std::shared_ptr<TweenCore> core) {
    tweens_.push_back(core);
    moves_.emplace_back();
    return HandleAccess::MakeTween(core);
}

void TweenSystem::SetDefaultEase(Ease ease) {
    // The default is never Unset, because Arm falls back to it for tweens whose own ease is Unset
    // and needs a real curve there.
    defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease;
    // Disarming does not stop the moves: each goes the full way in its next step and can be armed
    // again with the new ease. No revision changes here, so without this the slots would keep
    // using the old curve.
    for (auto& m : moves_) m.armed = false;  // they copied the old one
}

// Marks the newest slot as belonging to a whole-position move. The tween argument is evaluated
// before this body runs, so its registration has already appended the slot; nothing else may be
// registered in between, or the lane would land on the wrong tween.
Tween TweenSystem::AddMove(SceneObject* target, MoveLane lane, Tween tween) {
    MoveSlot& m = moves_.back();  // the tween just registered
    m.lane = lane;
    m.object = target;
    return tween;
}

// Copies into the slot what a quick step needs. An early return leaves the slot disarmed, since
// OnTimerPhase calls this only after a full step, when the flag is already false.
void TweenSystem::Arm(MoveSlot& m, const TweenCore& t) const {
    // Each condition rules out something the quick step does not do: it fires no callback, waits
    // for no delay, evaluates built-in eases only and does not snap. Incremental loops after the
    // first are refused too, as the step mixes just the copied start and end.
    if (t.killed || t.parent || !t.playing || t.complete || !t.startupDone || !t.startFired ||
        t.elapsedDelay < t.delay || !t.hasTarget || !t.TargetAlive() || t.onUpdate || t.customEase ||
        t.snapping || t.fixedDuration <= detail::kTimeEpsilon ||
        (t.loopType == LoopType::Incremental && t.completedLoops > 0))
        return;
    // The cast holds because only slots with a lane reach this method, and lanes are given only by
    // Move and LocalMove, which both create Vec2 value tweens.
    const auto& move = static_cast<const ValueTween<Vec2>&>(t);
    m.life = t.target.LifeHandle().get();
    m.start = move.StartValue();
    m.end = move.EndValue();
    m.inverse = move.InverseDuration();
    // Stops short of the end by the epsilon, so the step that finishes a pass, with its loop and
    // completion handling, takes the full path.
    m.limit = t.fixedDuration - detail::kTimeEpsilon;
    m.revision = t.revision;
    // Yoyo passes with an odd count of completed loops run backward: with 0 completed the move
    // goes forward, with 1 it comes back, with 2 it goes forward again.
    m.backward = t.loopType == LoopType::Yoyo && (t.completedLoops & 1);
    m.real = t.timeKind == TimeKind::Real;
    m.ease = t.ease == Ease::Unset ? defaultEase_ : t.ease;
    m.armed = true;
}

template <class T>
Tween TweenSystem::AddValue(const Object* target, TweenProperty prop, std::function<T()> get,
                            std::function<void(T)> set, T to, float duration, bool shortest) {
    // Checked before anything is registered, so a rejected call leaves both lists unchanged.
    if (!get || !set) throw std::invalid_argument("a value tween needs both a getter and a setter");
    // A negative duration becomes 0, so a call with -0.5 makes a tween of zero length instead of
    // failing.
    auto core = std::make_shared<ValueTween<T>>(*this, target, prop, std::move(get), std::move(set), to,
                                                std::max(0.0f, duration));
    // Compiled for float tweens only; for Vec2 and Color the argument is ignored. Rotate and
    // LocalRotate are the callers that pass it.
    if constexpr (std::is_same_v<T, float>) core->shortestRotation = shortest;
    return Register(core);
}

namespace {
// Rejects a null target before the accessors capture it as a raw pointer. It returns the pointer
// so that the shortcuts below can use it inline.
SceneObject* Need(SceneObject* target) {
    if (!target) throw std::invalid_argument("a transform tween needs a target object");
    return target;
}
}  // namespace

// ---- transforms ----

Tween TweenSystem::Move(SceneObject* target, Vec2 to, float duration) {
    Need(target);
    return AddMove(target, MoveLane::World,
                   AddValue<Vec2>(
                       target, TweenProperty::Position, [target] { return target->Position(); },
                       [target](Vec2 v) { target->SetPosition(v); }, to, duration));
}

Tween TweenSystem::MoveX(SceneObject* target, float to, float duration) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Position, [target] { return target->Position().x; },
        [target](float x) {
            // Reads the current y at every write instead of keeping the one from the start, so a
            // MoveX and a MoveY can run on the same object without undoing each other. Single-axis
            // moves get no lane and always step the full way.
            target->SetPosition({x, target->Position().y});
        },
        to, duration);
}

Tween TweenSystem::MoveY(SceneObject* target, float to, float duration) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Position, [target] { return target->Position().y; },
        [target](float y) {
            target->SetPosition({target->Position().x, y});
        },
        to, duration);
}

Tween TweenSystem::LocalMove(SceneObject* target, Vec2 to, float duration) {
    Need(target);
    return AddMove(target, MoveLane::Local,
                   AddValue<Vec2>(
                       target, TweenProperty::Position, [target] { return target->LocalPosition(); },
                       [target](Vec2 v) { target->SetLocalPosition(v); }, to, duration));
}

Tween TweenSystem::LocalMoveX(SceneObject* target, float to, float duration) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Position, [target] { return target->LocalPosition().x; },
        [target](float x) {
            target->SetLocalPosition({x, target->LocalPosition().y});
        },
        to, duration);
}

Tween TweenSystem::LocalMoveY(SceneObject* target, float to, float duration) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Position, [target] { return target->LocalPosition().y; },
        [target](float y) {
            target->SetLocalPosition({target->LocalPosition().x, y});
        },
        to, duration);
}

// Any mode other than Fast leaves the core's shortestRotation flag false. Unlike Move, this writes
// through the setter on every step.
Tween TweenSystem::Rotate(SceneObject* target, float toDegrees, float duration, RotateMode mode) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Rotation, [target] { return target->Rotation(); },
        [target](float a) { target->SetRotation(a); }, toDegrees, duration, mode == RotateMode::Fast);
}

Tween TweenSystem::LocalRotate(SceneObject* target, float toDegrees, float duration, RotateMode mode) {
    Need(target);
    return AddValue<float>(
        target, TweenProperty::Rotation, [target] { return target->LocalRotation(); },
        [target](float a) { target->SetLocalRotation(a); }, toDegrees, duration, mode == RotateMode::Fast);
}

Tween TweenSystem::Scale(SceneObject* target, float to, float duration) {
    // The null check is left to the Vec2 overload, as nothing here touches the target.
    return Scale(target, Vec2{to, to}, duration);
}

Tween TweenSystem::Scale(SceneObject* target, Vec2 to, float duration) {
    Need(target);
    return AddValue<Vec2>(
        target, TweenProperty::Scale, [target] { return target->LocalScale(); },
        [target](Vec2 s) { target->SetLocalScale(s); }, to, duration);
}

// ---- shakes ----

template <class T>
Tween TweenSystem::AddShake(const Object* target, TweenProperty prop, std::function<T()> get,
                            std::function<void(T)> set, float duration, T strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    if (!get || !set) throw std::invalid_argument("a shake needs both a getter and a setter");
    auto core =
        std::make_shared<ShakeTween<T>>(*this, target, prop, std::move(get), std::move(set),
                                        std::max(0.0f, duration), strength, vibrato, randomness, fadeOut);
    // Set explicitly so that it is not Unset, the value that stands for the system's default ease.
    core->ease = Ease::Linear;  // the direction changes evenly spaced in time
    core->snapping = snapping;
    return Register(core);
}

// Shakes the local position but is tagged Position like the moves, so killing an object's Position
// tweens stops its shakes as well.
Tween TweenSystem::ShakePosition(SceneObject* target, float duration, Vec2 strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    Need(target);
    return AddShake<Vec2>(
        target, TweenProperty::Position, [target] { return target->LocalPosition(); },
        [target](Vec2 v) { target->SetLocalPosition(v); }, duration, strength, vibrato, randomness, snapping,
        fadeOut);
}

Tween TweenSystem::ShakePosition(SceneObject* target, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(target, duration, Vec2{strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween TweenSystem::ShakeRotation(SceneObject* target, float duration, float strength, int vibrato,
                                 float randomness, bool fadeOut) {
    Need(target);
    // Rotation shakes offer no snapping parameter, so the fixed false fills that place.
    return AddShake<float>(
        target, TweenProperty::Rotation, [target] { return target->LocalRotation(); },
        [target](float a) { target->SetLocalRotation(a); }, duration, strength, vibrato, randomness, false,
        fadeOut);
}

Tween TweenSystem::ShakeVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                             float duration, Vec2 strength, int vibrato, float randomness, bool snapping,
                             bool fadeOut, TweenProperty property) {
    return AddShake<Vec2>(owner, property, std::move(get), std::move(set), duration, strength, vibrato,
                          randomness, snapping, fadeOut);
}

Tween TweenSystem::ShakeFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                              float duration, float strength, int vibrato, float randomness, bool snapping,
                              bool fadeOut, TweenProperty property) {
    return AddShake<float>(owner, property, std::move(get), std::move(set), duration, strength, vibrato,
                           randomness, snapping, fadeOut);
}

// ---- values ----

Tween TweenSystem::TweenFloat(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                              float to, float duration) {
    return AddValue<float>(owner, TweenProperty::Value, std::move(get), std::move(set), to, duration);
}

Tween TweenSystem::TweenVec2(const Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                             Vec2 to, float duration) {
    return AddValue<Vec2>(owner, TweenProperty::Value, std::move(get), std::move(set), to, duration);
}

Tween TweenSystem::TweenColor(const Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                              Color to, float duration) {
    return AddValue<Color>(owner, TweenProperty::Color, std::move(get), std::move(set), to, duration);
}

Tween TweenSystem::TweenFade(const Object* owner, std::function<float()> getAlpha,
                             std::function<void(float)> setAlpha, float to, float duration) {
    return AddValue<float>(owner, TweenProperty::Alpha, std::move(getAlpha), std::move(setAlpha), to,
                           duration);
}

// Appends to both lists itself because Register returns a Tween handle and this needs a Sequence.
// The slot keeps lane None, so a sequence is never armed.
Sequence TweenSystem::NewSequence(const Object* owner) {
    auto core = std::make_shared<SequenceCore>(*this, owner);
    tweens_.push_back(core);
    moves_.emplace_back();
    return HandleAccess::MakeSequence(core);
}

// ---- by target ----

template <class F>
int TweenSystem::ForEachOf(const Object* target, TweenProperty property, F&& fn) {
    // Without this, null would be compared with the stored target pointers and could match tweens
    // that have none.
    if (!target) return 0;
    // Over a snapshot: completing a tween runs callbacks that may add tweens.
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (auto& t : tweens_)
        if (t->targetPtr == target && !t->parent && t->Active() &&
            (property == TweenProperty::Any || t->property == property))
            matches.push_back(t);
    // The snapshot's shared pointers keep each core alive while fn runs, even if a callback
    // changes the list.
    for (auto& t : matches) {
        // The quick step checks the revision, not the playing or killed flags, so this bump must
        // accompany any change made by fn. A paused move would otherwise keep moving from its
        // armed slot.
        ++t->revision;
        fn(*t);
    }
    // Counts the tweens that matched, not those that changed: PlayTweensOf includes a completed
    // tween although it leaves it as it was.
    return int(matches.size());
}

int TweenSystem::KillTweensOf(const Object* target, bool complete, TweenProperty property) {
    return ForEachOf(target, property, [complete](TweenCore& t) { t.KillNow(complete); });
}

int TweenSystem::CompleteTweensOf(const Object* target) {
    return ForEachOf(target, TweenProperty::Any, [](TweenCore& t) { t.CompleteNow(true); });
}

int TweenSystem::PauseTweensOf(const Object* target) {
    return ForEachOf(target, TweenProperty::Any, [](TweenCore& t) { t.playing = false; });
}

int TweenSystem::PlayTweensOf(const Object* target) {
    return ForEachOf(target, TweenProperty::Any, [](TweenCore& t) {
        // A completed tween is not set playing again this way; RestartTweensOf is the call that
        // rewinds.
        if (!t.complete) t.playing = true;
    });
}

int TweenSystem::RestartTweensOf(const Object* target) {
    return ForEachOf(target, TweenProperty::Any, [](TweenCore& t) { t.RestartNow(true, true); });
}

namespace {
// Looks through sequences recursively. A sequence matches by its own target or by any tween nested
// in it, at any depth, and a killed sequence or one with a dead target hides everything inside it.
bool Animates(const TweenCore& t, const Object* target, TweenProperty property) {
    if (t.killed || !t.TargetAlive()) return false;
    if (t.targetPtr == target && (property == TweenProperty::Any || t.property == property)) return true;
    // Items may hold no tween, hence the null test before recursing. For a sequence owned by a
    // panel that fades an image, asking about the image finds the nested fade, while KillTweensOf
    // on the image returns 0 because that fade has a parent.
    if (t.IsSequence())
        for (auto& item : static_cast<const SequenceCore&>(t).Items())
            if (item.tween && Animates(*item.tween, target, property)) return true;
    return false;
}
}  // namespace

bool TweenSystem::IsTweening(const Object* target, TweenProperty property) const {
    if (!target) return false;
    // Starts from top-level tweens only; nested ones are reached through their sequence, so a
    // sequence that is no longer active does not count.
    for (auto& t : tweens_)
        if (!t->parent && t->Active() && Animates(*t, target, property)) return true;
    return false;
}

// Returns handles to standalone value tweens and shakes only: sequences owned by the target and
// tweens nested in them are left out. A null target gives an empty list.
std::vector<Tween> TweenSystem::TweensOf(const Object* target) const {
    std::vector<Tween> out;
    for (auto& t : tweens_)
        if (t->targetPtr == target && target && !t->parent && t->Active() && !t->IsSequence())
            out.push_back(HandleAccess::MakeTween(t));
    return out;
}

int TweenSystem::KillAll(bool complete) {
    // Collected first, because completing a tween can run callbacks that add to tweens_ and would
    // invalidate the iteration. Tweens added that way survive this call.
    std::vector<std::shared_ptr<TweenCore>> live;
    for (auto& t : tweens_)
        if (!t->parent && t->Active()) live.push_back(t);
    for (auto& t : live) t->KillNow(complete);
    return int(live.size());
}

size_t TweenSystem::ActiveCount() const {
    return size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->parent && t->Active(); }));
}

// ---- the timer phase ----

void TweenSystem::OnTimerPhase() {
    // Both deltas are read once, so every tween in this pass advances by the same game or real
    // time.
    const TimeState& time = GetWorld().Time();
    const double game = time.deltaTime;
    const double real = time.unscaledDeltaTime;
    // Tweens added by callbacks land past `count` and wait for the next phase. The pass keeps the
    // tweens that go on at the front in their order and lets the finished ones gather behind them;
    // it swaps rather than moves, so a callback that looks through the list meanwhile still finds
    // every tween whole (the finished ones marked killed or nested).
    const size_t count = tweens_.size();
    // Number of entries kept so far and the place for the next one. With A, B, C and B finished, A
    // stays, B is skipped and C swaps with B, giving A, C, B; kept ends at 2 and the tail from
    // there is erased.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // The raw pointer outlives a reallocation of tweens_ by a callback, since the core itself
        // does not move and the list holds it until the erase at the end.
        TweenCore* t = tweens_[i].get();
        bool quick = false;
        // The reference is confined to this block on purpose: a full step may run callbacks that
        // grow moves_ and leave it dangling.
        if (MoveSlot& m = moves_[i]; m.armed) {
            // The quick step of a move: the same values the full way writes (see ValueTween::Render).
            const double pos = t->position + (m.real ? real : game);
            // All three must hold: nobody changed the tween since it was armed, the target still
            // exists, and the step ends before the limit.
            if (m.revision == t->revision && m.life->alive && pos < m.limit) {
                // Stored back in the core so that a later full step continues from the right
                // place.
                t->position = pos;
                float f = float(pos * m.inverse);
                f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
                // The flip comes before the ease, so the way back retraces the same curve. With a
                // duration of 0.5 the inverse is 2; at position 0.125 f is 0.25 going forward and
                // 0.75 on the way back.
                if (m.backward) f = 1.0f - f;
                const Vec2 v = detail::Mix(m.start, m.end, TweenCore::EvaluateBuiltIn(m.ease, f));
                if (m.lane == MoveLane::World)
                    m.object->SetPosition(v);
                else
                    m.object->SetLocalPosition(v);
                quick = true;
            } else {
                // The core's position has not been touched yet, so the full step below applies
                // this frame's time once, not twice.
                m.armed = false;
            }
        }
        if (!quick) {
            // Paused tweens are not stepped but stay in the list. Nested ones are skipped here, as
            // their time comes from their sequence.
            if (!t->killed && !t->parent && t->playing) {
                try {
                    const double dt = t->timeKind == TimeKind::Real ? real : game;
                    // Advance gets the whole dt only when StepWithinPass returns false, so the two
                    // never both take a frame's time.
                    if (!t->StepWithinPass(dt)) t->Advance(dt);
                } catch (...) {
                    // An accessor threw: that tween cannot go on.
                    ReportException(*t, "update", std::current_exception());
                    // The killed mark makes the check below drop the tween. Catching here also
                    // lets the loop reach its erase, so one failing accessor does not stop the
                    // other tweens.
                    t->killed = true;
                }
            }
            // Skipping the increment of kept leaves the entry to the tail that gets erased. A
            // tween that joined a sequence leaves this list too and is reached through its parent
            // from then on.
            if (t->killed || t->parent || !t->TargetAlive()) continue;
            // Callbacks may have added tweens (and moved moves_): look the slot up again.
            if (moves_[i].lane != MoveLane::None) Arm(moves_[i], *t);
        }
        // Both vectors are swapped at the same indices, which keeps each slot beside its tween.
        if (kept != i) {
            tweens_[kept].swap(tweens_[i]);
            std::swap(moves_[kept], moves_[i]);
        }
        ++kept;
    }
    // A tween that a later one's callback killed in this pass goes in the next one.
    tweens_.erase(tweens_.begin() + std::ptrdiff_t(kept), tweens_.begin() + std::ptrdiff_t(count));
    // The range ends at count, not at the end of the vector, so tweens added during this pass are
    // kept and move down behind the survivors.
    moves_.erase(moves_.begin() + std::ptrdiff_t(kept), moves_.begin() + std::ptrdiff_t(count));
}

// ---- shortcuts ----

namespace {
// A null pointer fails both casts and ends in the exception, as does an object that is neither a
// scene object nor a component.
World& WorldOf(const Object* o) {
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->GetWorld();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->GetWorld();
    throw std::invalid_argument("a tween shortcut needs a scene object or component as target or owner");
}
// Can fail in two ways: invalid_argument when no world can be found from the object, logic_error
// when that world has no tween system.
TweenSystem& SystemOf(const Object* o) {
    return TweenSystem::Of(WorldOf(o));
}
}  // namespace

namespace Tweens {
Tween Move(SceneObject* t, Vec2 to, float d) {
    // Need runs before the world lookup, so a null target gets the message about transform tweens
    // rather than the one about shortcuts. The other transform shortcuts do the same.
    return SystemOf(Need(t)).Move(t, to, d);
}
Tween MoveX(SceneObject* t, float to, float d) {
    return SystemOf(Need(t)).MoveX(t, to, d);
}
Tween MoveY(SceneObject* t, float to, float d) {
    return SystemOf(Need(t)).MoveY(t, to, d);
}
Tween LocalMove(SceneObject* t, Vec2 to, float d) {
    return SystemOf(Need(t)).LocalMove(t, to, d);
}
Tween LocalMoveX(SceneObject* t, float to, float d) {
    return SystemOf(Need(t)).LocalMoveX(t, to, d);
}
Tween LocalMoveY(SceneObject* t, float to, float d) {
    return SystemOf(Need(t)).LocalMoveY(t, to, d);
}
Tween Rotate(SceneObject* t, float to, float d, RotateMode m) {
    return SystemOf(Need(t)).Rotate(t, to, d, m);
}
Tween LocalRotate(SceneObject* t, float to, float d, RotateMode m) {
    return SystemOf(Need(t)).LocalRotate(t, to, d, m);
}
Tween Scale(SceneObject* t, float to, float d) {
    return SystemOf(Need(t)).Scale(t, to, d);
}
Tween Scale(SceneObject* t, Vec2 to, float d) {
    return SystemOf(Need(t)).Scale(t, to, d);
}
Tween ShakePosition(SceneObject* t, float d, Vec2 s, int v, float r, bool snap, bool fade) {
    return SystemOf(Need(t)).ShakePosition(t, d, s, v, r, snap, fade);
}
Tween ShakePosition(SceneObject* t, float d, float s, int v, float r, bool snap, bool fade) {
    return SystemOf(Need(t)).ShakePosition(t, d, s, v, r, snap, fade);
}
Tween ShakeRotation(SceneObject* t, float d, float s, int v, float r, bool fade) {
    return SystemOf(Need(t)).ShakeRotation(t, d, s, v, r, fade);
}
Tween ShakeVec2(const Object* o, std::function<Vec2()> g, std::function<void(Vec2)> s, float d, Vec2 st,
                int v, float r, bool snap, bool fade, TweenProperty p) {
    return SystemOf(o).ShakeVec2(o, std::move(g), std::move(s), d, st, v, r, snap, fade, p);
}
Tween ShakeFloat(const Object* o, std::function<float()> g, std::function<void(float)> s, float d, float st,
                 int v, float r, bool snap, bool fade, TweenProperty p) {
    return SystemOf(o).ShakeFloat(o, std::move(g), std::move(s), d, st, v, r, snap, fade, p);
}
Tween TweenFloat(const Object* o, std::function<float()> g, std::function<void(float)> s, float to, float d) {
    // A null owner throws here because the world is found through it. An ownerless value tween has
    // to be made on the TweenSystem itself, which takes a null owner.
    return SystemOf(o).TweenFloat(o, std::move(g), std::move(s), to, d);
}
Tween TweenVec2(const Object* o, std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 to, float d) {
    return SystemOf(o).TweenVec2(o, std::move(g), std::move(s), to, d);
}
Tween TweenColor(const Object* o, std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    return SystemOf(o).TweenColor(o, std::move(g), std::move(s), to, d);
}
Tween TweenFade(const Object* o, std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return SystemOf(o).TweenFade(o, std::move(g), std::move(s), to, d);
}
// For sequences without an owner: there is no object to find the world from, so the caller names
// it.
Sequence NewSequence(World& world) {
    return TweenSystem::Of(world).NewSequence(nullptr);
}
Sequence NewSequence(const Object* owner) {
    // Passing null throws instead of making an ownerless sequence; the World overload is for that.
    return SystemOf(owner).NewSequence(owner);
}
int KillTweensOf(const Object* t, bool complete, TweenProperty p) {
    // Null is answered with 0 before SystemOf, which would throw for it. A non-null object without
    // a world to look up still throws.
    return t ? SystemOf(t).KillTweensOf(t, complete, p) : 0;
}
bool IsTweening(const Object* t, TweenProperty p) {
    // The same guard as in KillTweensOf: the short-circuit keeps a null target from reaching
    // SystemOf.
    return t && SystemOf(t).IsTweening(t, p);
}
int RestartTweensOf(const Object* t) {
    return t ? SystemOf(t).RestartTweensOf(t) : 0;
}
}  // namespace Tweens

}  // namespace engine
