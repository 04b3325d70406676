/*
 * Forwards the calls made on tween and sequence handles to the cores that hold the real state. A
 * handle has only a weak reference, so each call locks it first and does nothing, or gives a
 * neutral answer, once the core is gone. Calls that may change a core go through Edit, which
 * counts the change, while queries lock the handle directly. Setters return the handle itself so
 * that calls can be chained. Sequence methods work out a start time and leave the placing of the
 * child to SequenceCore.
 */
#include "engine/tween/Tween.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using detail::HandleAccess;
using detail::SequenceCore;
using detail::TweenCore;

namespace {
// The core behind a handle, for a call that may change it: the change is noted on the core.
std::shared_ptr<TweenCore> Edit(const std::weak_ptr<TweenCore>& handle) {
    // The returned pointer keeps the core alive for the whole call. The count goes up even if the
    // caller then ignores the request, as SetLoops does for a tween inside a sequence.
    auto c = handle.lock();
    if (c) ++c->revision;
    return c;
}
}  // namespace

// ---- options ----

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto c = Edit(core_)) {
        c->ease = ease;
        // Removes a curve set earlier, so none stays beside the named ease. The overload taking a
        // curve leaves `ease` as it was.
        c->customEase = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(EaseFunction curve) {
    if (auto c = Edit(core_)) c->customEase = std::move(curve);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (auto c = Edit(core_)) {
        if (c->parent) {
            log::Warning("SetLoops on a tween inside a sequence is ignored: set loops before adding it");
        } else {
            // Stores either -1 or a count of at least 1: -5 becomes -1, 0 becomes 1 and 3 stays 3.
            c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            c->loopType = type;
        }
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    // Only a value above zero is kept. Zero, a negative number and NaN all fail the comparison and
    // give no delay.
    if (auto c = Edit(core_)) {
        if (c->parent)
            log::Warning("SetDelay on a tween inside a sequence is ignored: set the delay before adding it");
        else
            c->delay = seconds > 0.0f ? seconds : 0.0;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(TimeKind kind) {
    if (auto c = Edit(core_)) c->timeKind = kind;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (auto c = Edit(core_)) c->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> fn) {
    if (auto c = Edit(core_)) c->onStart = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> fn) {
    if (auto c = Edit(core_)) c->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto c = Edit(core_)) c->onStepComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
    if (auto c = Edit(core_)) c->onComplete = std::move(fn);
    return self();
}

// ---- control ----

template <class Self>
Self& TweenHandle<Self>::Pause() {
    // A tween inside a sequence keeps its own flag; pausing the sequence is what makes IsPlaying
    // false for it.
    if (auto c = Edit(core_))
        if (c->Active() && !c->parent) c->playing = false;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::Play() {
    // A completed tween is not set playing again by this call; Restart has no such test.
    if (auto c = Edit(core_))
        if (c->Active() && !c->parent && !c->complete) c->playing = true;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::Restart(bool includeDelay) {
    // Shares RestartNow with Rewind, which passes false for both arguments. Neither checks for a
    // parent, unlike Pause and Play.
    if (auto c = Edit(core_))
        if (c->Active()) c->RestartNow(includeDelay, true);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::Rewind() {
    if (auto c = Edit(core_))
        if (c->Active()) c->RestartNow(false, false);
    return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
    // The local pointer keeps the core alive until KillNow returns, even if its other owners let
    // go of it meanwhile. Killing an inactive tween does nothing.
    if (auto c = Edit(core_))
        if (c->Active()) c->KillNow(complete);
}

template <class Self>
void TweenHandle<Self>::Complete(bool withCallbacks) {
    if (auto c = Edit(core_))
        if (c->Active()) c->CompleteNow(withCallbacks);
}

// ---- queries ----

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    // Locks without Edit, so asking does not count as a change.
    auto c = core_.lock();
    return c && c->Active();
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto c = core_.lock();
    if (!c || !c->Active() || c->complete) return false;
    // Walks from the tween up through each enclosing sequence. One paused level is enough for
    // false, even if the tween's own flag is still set.
    for (const TweenCore* p = c.get(); p; p = p->parent)
        if (!p->playing) return false;
    return true;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    auto c = core_.lock();
    // Does not ask for Active, so a core that is no longer active can still report completion
    // while something holds it. Once it is released the answer is false.
    return c && c->complete;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    auto c = core_.lock();
    return c ? float(c->Elapsed(includeLoops)) : 0.0f;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    auto c = core_.lock();
    if (!c) return 0.0f;
    if (!includeLoops) return float(c->LoopDuration());
    // Has to come before the product, because SetLoops stores -1 for a negative count and a 2
    // second loop would give -2. With 3 loops the same tween gives 6.
    if (c->Infinite()) return std::numeric_limits<float>::infinity();
    return float(c->LoopDuration() * c->loops);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}

// The template bodies are in this source file, so the two handle types are instantiated here.
// Another handle type would need its own line, or its calls would not link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---- Tween ----

Tween& Tween::From() {
    if (auto c = Edit(core_)) c->isFrom = true;
    return *this;
}

namespace {
// A handle whose core is gone is ignored without any type check. Otherwise a sequence, or a value
// the core does not accept, throws; Edit has already counted the change by then.
void SetFrom(const std::shared_ptr<TweenCore>& c, const detail::FromValue& v, const char* type) {
    if (!c) return;
    if (c->IsSequence() || !c->AcceptFrom(v))
        throw std::logic_error(std::string("From(") + type + ") does not match the value type of this tween");
}
}  // namespace

Tween& Tween::From(float value) {
    SetFrom(Edit(core_), value, "float");
    return *this;
}

Tween& Tween::From(Vec2 value) {
    SetFrom(Edit(core_), value, "Vec2");
    return *this;
}

Tween& Tween::From(Color value) {
    SetFrom(Edit(core_), value, "Color");
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Edit(core_)) c->relative = relative;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (auto c = Edit(core_)) c->snapping = snapping;
    return *this;
}

// ---- Sequence ----

namespace {
// The cast relies on a Sequence handle referring to a SequenceCore. An inactive core gives null,
// so its callers do nothing. The raw pointer does not own the core, which is why each caller keeps
// the result of Edit in a local.
SequenceCore* SeqOf(const std::shared_ptr<TweenCore>& c) {
    return c && c->Active() ? static_cast<SequenceCore*>(c.get()) : nullptr;
}
}  // namespace

// Starts the child at the sequence's length at the time of the call: after 2 seconds of content it
// is inserted at 2. A child whose core is gone is skipped.
Sequence& Sequence::Append(const Tween& t) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(t)) s->Insert(s->Duration(), child);
    return *this;
}

Sequence& Sequence::Append(const Sequence& other) {
    auto self = Edit(core_);
    // The nested sequence goes in as one child through its own core, just as a tween does.
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(other)) s->Insert(s->Duration(), child);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(t)) {
            // Room is made first. In the other order the new child would already be in the
            // sequence when Shift runs and would not stay at 0.
            s->Shift(child->Span());
            s->Insert(0.0, child);
        }
    return *this;
}

Sequence& Sequence::Prepend(const Sequence& other) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(other)) {
            s->Shift(child->Span());
            s->Insert(0.0, child);
        }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(t)) {
            // Read before the insertion, so the child starts together with the one inserted last
            // and not after it.
            double at = s->LastInsertTime();
            s->Insert(at, child);
        }
    return *this;
}

Sequence& Sequence::Join(const Sequence& other) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(other)) {
            double at = s->LastInsertTime();
            s->Insert(at, child);
        }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
    auto self = Edit(core_);
    // The time is passed on as given; no range check is made here.
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(t)) s->Insert(atTime, child);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Sequence& other) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self))
        if (auto child = HandleAccess::Core(other)) s->Insert(atTime, child);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self)) s->Extend(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto self = Edit(core_);
    // Shifts as Prepend does but inserts nothing, which leaves the time at the front empty.
    if (auto* s = SeqOf(self)) s->Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto self = Edit(core_);
    // The time is the length at this moment, so what was appended before the call decides where
    // the callback sits.
    if (auto* s = SeqOf(self)) s->InsertCallback(s->Duration(), std::move(fn));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    auto self = Edit(core_);
    // No Shift is needed, as a callback takes no time. The extra true sets this apart from
    // InsertCallback at 0, which leaves that argument at its default.
    if (auto* s = SeqOf(self)) s->InsertCallback(0.0, std::move(fn), true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    auto self = Edit(core_);
    if (auto* s = SeqOf(self)) s->InsertCallback(atTime, std::move(fn));
    return *this;
}

}  // namespace engine
