/*
 * Keeps a tree of objects under one hidden root and drives their components frame by frame. The
 * objects own their components; the world's own lists hold plain pointers beside them, so a
 * component must leave those lists before it is freed. Adding, waking, enabling and starting are
 * separate steps, joined by flags on the component and by queues of handles that read as null once
 * their target is gone. Destruction is only marked and queued when asked for; the last step of a
 * frame makes the callbacks and frees the memory.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World() : root_(new SceneObject(this, "<scene>")) {}

World::~World() {
    // Destroy everything that is left, with the usual callbacks, so components can release services.
    for (SceneObject* r : Roots()) Destroy(r);
    // Runs while the subsystems still exist, because the callbacks may use them and each subsystem
    // is told of what goes.
    RunDestruction();
    delayed_.clear();
    components_.clear();
    slotMembers_.clear();
    fixed_.clear();
    update_.clear();
    late_.clear();
    // Frees whatever the bounded rounds of RunDestruction left, without callbacks. The subsystems
    // go after it, so component destructors still run before theirs.
    root_.reset();
    subsystems_.clear();
}

// ---- objects ----

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
    if (!parent) parent = root_.get();
    // The constructor is private and open only to friends, which std::make_unique is not.
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(this, name));
    SceneObject* raw = obj.get();
    raw->parent_ = parent;
    // A new object is active itself, so its flag in the hierarchy is simply its parent's.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
    NoteSceneChange(*raw);
    return raw;
}

void World::Destroy(SceneObject* obj) {
    // The root stays for the world's whole life. An object already marked, directly or through an
    // ancestor, is not queued again.
    if (!obj || obj == root_.get() || obj->destroying_) return;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    // The whole subtree is marked, but only its top is queued: RunDestruction reaches the children
    // through it.
    destroyQueue_.emplace_back(obj);
    NoteSceneChange(*obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    // It stops updating and is no longer found now; OnDisable and OnDestroy run at the end of the frame.
    c->destroying_ = true;
    destroyComponentQueue_.emplace_back(c);
    NoteSceneChange(c->Owner());
}

std::vector<SceneObject*> World::Roots() const {
    return root_->Children();
}

SceneObject* World::Find(const std::string& nameOrPath) const {
    return root_->Find(nameOrPath);
}

SceneObject* World::FindDeep(const std::string& name) const {
    return root_->FindDeep(name);
}

namespace {
void CollectTagged(SceneObject* o, const std::string& tag, std::vector<SceneObject*>& out, bool firstOnly) {
    for (SceneObject* c : o->Children()) {
        // An inactive or dying object hides its whole subtree from the search, not just itself.
        if (!c->ActiveSelf() || c->IsDestroying()) continue;
        if (c->Tag() == tag) {
            out.push_back(c);
            if (firstOnly) return;
        }
        CollectTagged(c, tag, out, firstOnly);
        // Ends the search at every level once a deeper call has found something. This relies on
        // `out` being empty when the search begins.
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

SceneObject* World::FindWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    CollectTagged(root_.get(), tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    CollectTagged(root_.get(), tag, out, false);
    return out;
}

// ---- lifecycle ----

void World::Guard(const std::string& where, const std::function<void()>& fn) {
    GuardLazily([&where] { return where; }, fn);
}

void World::LogCaught(const std::string& where, const char* what) {
    ++caughtExceptions_;
    log::Write(LogLevel::Exception, where + ": " + (what ? what : "unknown exception"));
}

std::string World::CallLabel(const Component& c, const char* method) {
    // For example, a component type Door on the object Room/Left gives "Door.Update on
    // 'Room/Left'".
    return c.TypeName() + "." + method + " on '" + c.Owner().Path() + "'";
}

void World::OnComponentAdded(Component* c) {
    components_.push_back(c);
    if (c->typeSlot_ >= 0) {
        // Slots index this list directly: with 3 entries, slot 5 grows it to 6, leaving empty
        // lists between.
        if (size_t(c->typeSlot_) >= slotMembers_.size()) slotMembers_.resize(size_t(c->typeSlot_) + 1);
        slotMembers_[size_t(c->typeSlot_)].push_back(c);
    }
    // A component joins only the lists of the calls its type overrides; one without a slot joins
    // all three.
    const uint8_t phases = types_.Phases(*c);
    if (phases & TypeIndex::kFixedUpdate) fixed_.push_back(c);
    if (phases & TypeIndex::kUpdate) update_.push_back(c);
    if (phases & TypeIndex::kLateUpdate) late_.push_back(c);
    // While waking is suspended the component is already in the lists, but only queued for Awake,
    // so its fields can be filled in first.
    if (awakeSuspended_ > 0) {
        awakeQueue_.emplace_back(c);
        return;
    }
    // On an inactive object nothing happens yet; RefreshComponent wakes the component when the
    // object becomes active.
    if (c->owner_->ActiveInHierarchy()) AwakeComponent(c);
}

void World::AwakeComponent(Component* c) {
    if (c->awoken_ || c->destroying_) return;
    // Set before the call, so that a refresh reached from inside Awake cannot wake the component a
    // second time.
    c->awoken_ = true;
    Ref<Component> ref(c);
    Guard(*c, "Awake", [c] { c->Awake(); });
    // The handle shows whether the component outlived its own Awake before it is touched again.
    if (ref) RefreshComponent(c);
}

void World::SuspendAwake() {
    ++awakeSuspended_;
}

void World::ResumeAwake() {
    // Suspensions nest: after two calls of SuspendAwake the first resume only lowers the count,
    // and the second wakes the queue. A resume without a suspension does nothing.
    if (awakeSuspended_ == 0 || --awakeSuspended_ > 0) return;
    // The queue is moved out first, since an Awake may suspend again and add entries while this
    // loop runs.
    auto queue = std::move(awakeQueue_);
    awakeQueue_.clear();
    for (auto& r : queue)
        if (Component* c = r.Get())
            if (!c->owner_->IsDestroying() && c->owner_->ActiveInHierarchy()) AwakeComponent(c);
}

// Brings the callbacks in line with the present state. It compares what should hold with what was
// last reported in onEnableCalled_, so repeated calls without a change do nothing.
void World::RefreshComponent(Component* c) {
    if (!c->awoken_) {
        // First activation of an object created inactive: it wakes now.
        if (awakeSuspended_ == 0 && !c->destroying_ && c->owner_->ActiveInHierarchy()) AwakeComponent(c);
        return;
    }
    bool should = c->IsActiveAndEnabled();
    if (should && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        Guard(*c, "OnEnable", [c] { c->OnEnable(); });
        // The queued flag keeps a component that is switched off and on again before the start
        // phase from entering the queue twice.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
    } else if (!should && c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Guard(*c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// Components queued by a Start get a further round in the same phase. After 64 rounds the rest
// stay queued for the next frame, so Starts that keep creating objects cannot hang this one.
void World::RunStartPhase() {
    // Starts may create objects whose components must also start before their first update.
    for (int guard = 0; guard < 64 && !startQueue_.empty(); ++guard) {
        // Swapped with a kept list, so that neither gives up its memory.
        startRunning_.swap(startQueue_);
        startQueue_.clear();
        for (auto& r : startRunning_) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared even when the component is then skipped as inactive: its next OnEnable can
            // queue it again.
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            Guard(*c, "Start", [c] { c->Start(); });
        }
        startRunning_.clear();
    }
}

void World::RunUpdates(const std::vector<Component*>& list, void (Component::*method)(), const char* name) {
    // By index over the components that existed when the pass began: during a pass the list only
    // grows (the destroyed are dropped in the destruction phase), and components created now wait for
    // their Start anyway. Destroyed ones are no longer active and enabled.
    const size_t count = list.size();
    // An index stays valid when an update adds components and the vector moves its memory; an
    // iterator would not.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->IsActiveAndEnabled()) continue;
        Guard(*c, name, [c, method] { (c->*method)(); });
    }
}

// Scales the physics step with game time, so the number of steps per real second stays the same:
// at 0.5, game time and step are both halved. At 0, RunFixedSteps makes no steps.
void World::SetTimeScale(float scale) {
    if (scale < 0.0f) scale = 0.0f;
    time_.timeScale = scale;
    time_.fixedDeltaTime = kBaseFixedStep * scale;
}

// ---- delayed calls ----

uint64_t World::Invoke(const Object* owner, float delay, std::function<void()> fn, TimeKind kind) {
    // A negative interval marks a call that runs once.
    return InvokeRepeating(owner, delay, -1.0f, std::move(fn), kind);
}

uint64_t World::InvokeRepeating(const Object* owner, float delay, float interval, std::function<void()> fn,
                                TimeKind kind) {
    double now = kind == TimeKind::Game ? time_.time : time_.unscaledTime;
    // The plain pointer identifies the owner for CancelInvokes, while the life token tells whether
    // it is still alive without touching freed memory. Repeating intervals are raised to at least
    // 0.0001, because a zero interval would never get past the current time in RunDelayed.
    Delayed d{nextDelayedId_++,
              owner ? owner->Life() : nullptr,
              owner,
              now + std::max(0.0f, delay),
              interval < 0.0f ? -1.0 : std::max(double(interval), 1e-4),
              kind,
              std::move(fn)};
    delayed_.push_back(std::move(d));
    return delayed_.back().id;
}

// Only marks the entry. RunDelayed holds indices into the list, so entries are removed there once
// its calls are done.
void World::CancelInvoke(uint64_t id) {
    for (auto& d : delayed_)
        if (d.id == id) d.cancelled = true;
}

void World::CancelInvokes(const Object* owner) {
    // A null owner matches nothing, so calls without an owner are not all cancelled by accident.
    for (auto& d : delayed_)
        if (d.ownerPtr == owner && owner) d.cancelled = true;
}

size_t World::PendingInvokes() const {
    return size_t(std::count_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) {
        return !d.cancelled && (!d.ownerPtr || (d.owner && d.owner->alive));
    }));
}

void World::RunDelayed() {
    // Due calls in order of their due time; calls added while running wait for the next frame.
    size_t count = delayed_.size();
    std::vector<size_t>& due = due_;
    due.clear();
    for (size_t i = 0; i < count; ++i) {
        auto& d = delayed_[i];
        double now = d.kind == TimeKind::Game ? time_.time : time_.unscaledTime;
        // The small tolerance lets a call through whose due time misses the clock only by
        // rounding.
        if (!d.cancelled && d.due <= now + 1e-9) due.push_back(i);
    }
    // The stable sort keeps calls with equal due times in the order they were added.
    std::stable_sort(due.begin(), due.end(),
                     [this](size_t a, size_t b) { return delayed_[a].due < delayed_[b].due; });
    for (size_t i : due) {
        // Checked again here, because a call made earlier in this loop may have cancelled this one
        // or ended its owner.
        if (delayed_[i].cancelled) continue;
        if (delayed_[i].ownerPtr && !(delayed_[i].owner && delayed_[i].owner->alive)) {
            delayed_[i].cancelled = true;
            continue;
        }
        // An owner component being destroyed or an owner object being destroyed stops its calls.
        auto fn = delayed_[i].fn;
        if (delayed_[i].interval < 0) {
            delayed_[i].cancelled = true;
        } else {
            // Missed repeats are skipped, not made up for: with an interval of 0.1, due at 1.0 and
            // the clock at 1.25, the call runs once and is next due at 1.3.
            double now = delayed_[i].kind == TimeKind::Game ? time_.time : time_.unscaledTime;
            while (delayed_[i].due <= now + 1e-9) delayed_[i].due += delayed_[i].interval;
        }
        // The function is a copy because the call may add delayed calls, which can move the list's
        // elements while it runs.
        Guard("delayed call", fn);
    }
    std::erase_if(delayed_, [](const Delayed& d) {
        return d.cancelled || (d.ownerPtr && !(d.owner && d.owner->alive));
    });
}

// ---- frame ----

void World::RunFixedSteps() {
    // Stopped time also drops the leftover, so no old remainder triggers a step when time resumes.
    if (time_.timeScale <= 0.0f || time_.fixedDeltaTime <= 0.0f) {
        fixedAccumulator_ = 0.0;
        return;
    }
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // With a step of 0.02, a frame of 0.05 makes two steps and leaves 0.01 for the next frame. The
    // tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-7 >= step && steps < 8) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        // Code run inside a step reads the step length as its delta; the frame's own value is put
        // back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        for (auto& s : subsystems_) {
            Subsystem* sub = s.get();
            GuardLazily([] { return std::string("fixed step"); },
                        [sub, this] { sub->OnFixedStep(time_.fixedDeltaTime); });
        }
        RunUpdates(fixed_, &Component::FixedUpdate, "FixedUpdate");
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    if (steps == 8) fixedAccumulator_ = 0.0;  // too far behind: drop the rest rather than spiral
}

void World::Frame(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    time_.unscaledDeltaTime = realDelta;
    // The limit applies to the real delta before scaling, and only to game time: with a limit of
    // 0.1 and a scale of 2, a frame of 0.5 moves game time by 0.2 and unscaled time by 0.5.
    time_.deltaTime = std::min(realDelta, maximumDeltaTime_) * time_.timeScale;
    time_.unscaledTime += realDelta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& s : subsystems_) {
        Subsystem* sub = s.get();
        GuardLazily([] { return std::string("input phase"); }, [sub] { sub->OnInputPhase(); });
    }
    // Comes before every update pass, since RunUpdates skips what has not started. A component
    // created later in the frame gets its first update in the next one.
    RunStartPhase();
    RunFixedSteps();
    RunUpdates(update_, &Component::Update, "Update");
    RunDelayed();
    for (auto& s : subsystems_) {
        Subsystem* sub = s.get();
        GuardLazily([] { return std::string("timer phase"); }, [sub] { sub->OnTimerPhase(); });
    }
    RunUpdates(late_, &Component::LateUpdate, "LateUpdate");
    for (auto& s : subsystems_) {
        Subsystem* sub = s.get();
        GuardLazily([] { return std::string("render phase"); }, [sub] { sub->OnRenderPhase(); });
    }
    // Comes last, so that an object destroyed in an earlier phase stays in memory until the
    // frame's other phases are done.
    RunDestruction();
}

void World::StepFrames(int n) {
    // Uses a constant delta instead of measured time, so the clocks advance alike on every run.
    for (int i = 0; i < n; ++i) Frame(kManualFrame);
}

void World::SetFocus(bool focused) {
    // Stored first, so the callbacks already see the new state.
    focused_ = focused;
    // As for the updates: the components that existed when the call began.
    const size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        // While waking is suspended, a component can be active and enabled without having had its
        // Awake.
        if (!c->IsActiveAndEnabled() || !c->awoken_) continue;
        Guard(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

// ---- destruction ----

void World::CallDestroyCallbacks(SceneObject* obj) {
    // Disable first (parent before children), then destroy children before the parent.
    std::vector<Ref<Component>> comps;
    // Handles are collected first, because a callback may change the object's component list
    // during the loop.
    for (auto& c : obj->components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) {
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                Guard(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : obj->children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (SceneObject* ch = k.Get()) CallDestroyCallbacks(ch);
    for (auto& r : comps)
        if (Component* c = r.Get()) {
            // Destroying an object marks only objects, so its components get their mark here;
            // ForgetDestroyed selects by it.
            c->destroying_ = true;
            // A component that never woke, such as one on an object that was never active, gets no
            // OnDestroy.
            if (c->awoken_) Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            for (auto& s : subsystems_) s->OnComponentDestroyed(*c);
        }
    for (auto& s : subsystems_) s->OnObjectDestroyed(*obj);
}

void World::FreeObject(SceneObject* obj) {
    SceneObject* parent = obj->parent_;
    auto& s = parent->children_;
    auto it = std::find_if(s.begin(), s.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == s.end()) return;
    // Taken out of the parent's list before it is freed, so that destructors never meet a
    // half-removed entry there.
    std::unique_ptr<SceneObject> holder = std::move(*it);
    s.erase(it);
    holder.reset();
}

void World::RunDestruction() {
    // Callbacks may destroy further objects; keep going until nothing is left to free.
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++guard) {
        ++sceneVersion_;
        // A laid-out object or component that goes changes the layout (each was noted when its
        // destruction was asked for; noted again now that it is gone).
        for (auto& r : destroyQueue_)
            if (SceneObject* o = r.Get(); o && o->LaidOut()) ++layoutVersion_;
        for (auto& r : destroyComponentQueue_)
            if (Component* c = r.Get(); c && c->Owner().LaidOut()) ++layoutVersion_;
        // Moved out so that callbacks can queue more destruction without disturbing this loop;
        // those entries are handled in the next round.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                Guard(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->awoken_) Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            for (auto& s : subsystems_) s->OnComponentDestroyed(*c);
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Must come before the erase, which frees the component and would leave the
                // world's lists with a dangling pointer.
                Forget(c);
                list.erase(it);
            }
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // All callbacks of the round run before any of its objects is freed, so they can still
        // reach one another.
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) CallDestroyCallbacks(o);
        if (!objs.empty()) ForgetDestroyed();
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) FreeObject(o);
    }
}

void World::Forget(Component* c) {
    std::erase(components_, c);
    // A component without a slot was never entered in a slot list.
    if (c->typeSlot_ >= 0 && size_t(c->typeSlot_) < slotMembers_.size())
        std::erase(slotMembers_[size_t(c->typeSlot_)], c);
    std::erase(fixed_, c);
    std::erase(update_, c);
    std::erase(late_, c);
}

void World::ForgetDestroyed() {
    // Everything marked now is freed in this destruction phase (or, destroyed by one of its callbacks,
    // in its next round, never to run again): the lists must not outlive it.
    auto destroyed = [](const Component* c) { return c->destroying_; };
    // Reads the mark in each component, so it must run while they are all still allocated. One
    // sweep replaces a search per component, and the order of the others is kept.
    std::erase_if(components_, destroyed);
    for (auto& members : slotMembers_) std::erase_if(members, destroyed);
    std::erase_if(fixed_, destroyed);
    std::erase_if(update_, destroyed);
    std::erase_if(late_, destroyed);
}

}  // namespace engine
