#pragma once
// The World is the one running scene: it owns every scene object, keeps time, dispatches the
// lifecycle calls, runs delayed calls and drives the engine's services (physics, tweens, input,
// rendering) through the frame loop.
//
// Frame order (Frame()):
//   1. time advances (game time = real time × time scale)
//   2. input phase: services turn input events into UI pointer dispatch, then gestures
//   3. start phase: Start for components that have not started (repeated until none are left)
//   4. fixed steps: for every whole physics step in the elapsed game time:
//        services' step (physics step, trigger dispatch begin/stay/end), then FixedUpdate
//   5. Update
//   6. delayed calls due in game time and in real time, then services' timer phase (tweens)
//   7. LateUpdate
//   8. render phase
//   9. destruction of everything destroyed during the frame
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class TimeKind { Game, Real };

struct TimeState {
    float deltaTime = 0.0f;          // game seconds of this frame (scaled); fixedDeltaTime inside a step
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // game seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // physics step in game seconds = time scale × 0.02
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// An engine service that takes part in the frame loop.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void OnInputPhase() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnTimerPhase() {}
    virtual void OnRenderPhase() {}
    // Called just before an object (and each object of its subtree) is freed.
    virtual void OnObjectDestroyed(SceneObject&) {}
    virtual void OnComponentDestroyed(Component&) {}
    World& GetWorld() const { return *world_; }

  private:
    friend class World;
    World* world_ = nullptr;
};

class World {
  public:
    static constexpr float kBaseFixedStep = 0.02f;
    static constexpr float kManualFrame = 1.0f / 60.0f;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    void Destroy(SceneObject* obj);
    void Destroy(Component* c);
    // Top-level objects in order.
    std::vector<SceneObject*> Roots() const;
    SceneObject& SceneRoot() { return *root_; }
    // Finds a top-level object by name or a path "Root/Child/…".
    SceneObject* Find(const std::string& nameOrPath) const;
    // Depth-first search of the whole scene by name (inactive objects included).
    SceneObject* FindDeep(const std::string& name) const;
    // First active object with this tag, and all active ones.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    // Depth first through the whole scene, as GetComponentInChildren from its top. When the world
    // holds at most one T that could be found, it is known without the walk.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        Component* sole = nullptr;
        if (AtMostOne<T>(includeInactive, sole)) return sole ? TypeIndex::As<T>(sole) : nullptr;
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        Component* sole = nullptr;
        if (AtMostOne<T>(includeInactive, sole)) {
            std::vector<T*> out;
            if (sole) out.push_back(TypeIndex::As<T>(sole));
            return out;
        }
        return root_->GetComponentsInChildren<T>(includeInactive);
    }

    // Changes whenever the scene changes in a way a view computed from it may care about: objects
    // created, destroyed, moved in the tree, reordered, activated or deactivated; components added,
    // removed, enabled or disabled; and moves of objects that track their position. Services keep
    // what they derived from the scene (the UI layout) until it changes.
    uint64_t SceneVersion() const { return sceneVersion_; }
    // The same, counting only changes to laid-out objects (those that track their position, see
    // SceneObject::TrackPositionChanges) and to their direct children: what the UI layout reads.
    // Objects of the play field come and go without laying the UI out again.
    uint64_t LayoutVersion() const { return layoutVersion_; }

    // While suspended, new components are not awoken; Resume awakes them in creation order.
    // Template instantiation uses this so that fields are read before Awake runs.
    void SuspendAwake();
    void ResumeAwake();

    // ---- time ----
    const TimeState& Time() const { return time_; }
    // Sets the global time scale; the physics step follows it (scale × 0.02 s, none at 0).
    void SetTimeScale(float scale);
    float TimeScale() const { return time_.timeScale; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }
    // Longest game-time step a single frame may take (a frame hitch does not jump the world).
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }

    // ---- delayed calls ----
    // Calls fn once after `delay` seconds of the given kind of time; cancelled when owner (optional)
    // is destroyed. Returns an id for Cancel.
    uint64_t Invoke(const Object* owner, float delay, std::function<void()> fn,
                    TimeKind kind = TimeKind::Game);
    // Calls fn after `delay`, then every `interval` seconds.
    uint64_t InvokeRepeating(const Object* owner, float delay, float interval, std::function<void()> fn,
                             TimeKind kind = TimeKind::Game);
    void CancelInvoke(uint64_t id);
    void CancelInvokes(const Object* owner);
    size_t PendingInvokes() const;

    // ---- frame loop ----
    // Runs one frame of `realDelta` real seconds.
    void Frame(float realDelta);
    // Runs n frames on the manual clock (1/60 s of real time each).
    void StepFrames(int n);
    // The window gained or lost focus: OnApplicationFocus for every active component.
    void SetFocus(bool focused);
    bool Focused() const { return focused_; }

    // ---- services ----
    template <class T, class... A>
    T* AddSubsystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        raw->world_ = this;
        subsystems_.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* GetSubsystem() const {
        // Looked up once per type and kept: services are many lookups a frame and never go away.
        const size_t q = size_t(TypeIndex::QueryId<T>());
        if (q < subsystemFound_.size() && subsystemFound_[q].first == subsystems_.size())
            return static_cast<T*>(subsystemFound_[q].second);
        T* found = nullptr;
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (q >= subsystemFound_.size()) subsystemFound_.resize(q + 1, {size_t(-1), nullptr});
        subsystemFound_[q] = {subsystems_.size(), found};
        return found;
    }

    // Exceptions caught from lifecycle calls, delayed calls and callbacks (each was logged).
    int CaughtExceptions() const { return caughtExceptions_; }
    // Runs fn; an escaping exception is logged with `where` and counted, and the frame goes on.
    void Guard(const std::string& where, const std::function<void()>& fn);
    // The same for a component's call, labelled "Type.method on 'path'". The label is built only when
    // something is caught: building it for every call costs more than most calls.
    template <class Fn>
    void Guard(const Component& c, const char* method, Fn&& fn);
    // The same with the label made by where(), only when something is caught.
    template <class Where, class Fn>
    void GuardLazily(Where&& where, Fn&& fn);
    // The label of a component's call in the log: "Type.method on 'path'".
    static std::string CallLabel(const Component& c, const char* method);

    // The numbers of the component types met so far (typed look-ups use it).
    TypeIndex& Types() { return types_; }
    const TypeIndex& Types() const { return types_; }
    // Components that take part in each per-frame call (their type overrides it), alive or being
    // destroyed this frame, in creation order.
    size_t UpdateListSize() const { return update_.size(); }
    size_t FixedUpdateListSize() const { return fixed_.size(); }
    size_t LateUpdateListSize() const { return late_.size(); }

    // Internal: lifecycle bookkeeping used by SceneObject and Component.
    void OnComponentAdded(Component* c);
    void RefreshComponent(Component* c);
    void NoteSceneChange() {
        ++sceneVersion_;
        ++layoutVersion_;
    }
    // A change to `o` (its activity, place, components): a layout change when o is laid out.
    void NoteSceneChange(const SceneObject& o) {
        ++sceneVersion_;
        if (o.LaidOut()) ++layoutVersion_;
    }

  private:
    // Whether at most one component the walk would find is a T (false: two or more, walk to order
    // them); that one, if any, in `sole`. The walk finds components not being destroyed on objects
    // active in the hierarchy (or on any object, includeInactive).
    template <class T>
    bool AtMostOne(bool includeInactive, Component*& sole) const {
        sole = nullptr;
        for (size_t slot = 0; slot < slotMembers_.size(); ++slot) {
            const std::vector<Component*>& members = slotMembers_[slot];
            if (members.empty() || !types_.Is<T>(*members.front())) continue;
            for (Component* c : members) {
                if (c->IsDestroying() || (!includeInactive && !c->Owner().ActiveInHierarchy())) continue;
                if (sole) return false;
                sole = c;
            }
        }
        return true;
    }

    struct Delayed {
        uint64_t id;
        std::shared_ptr<LifeToken> owner;  // empty: no owner
        const Object* ownerPtr;
        double due;
        double interval;  // < 0: once
        TimeKind kind;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void LogCaught(const std::string& where, const char* what);
    void AwakeComponent(Component* c);
    void RunStartPhase();
    void RunFixedSteps();
    void RunUpdates(const std::vector<Component*>& list, void (Component::*method)(), const char* name);
    // Drops the components about to be freed from the lists above: one, or all those marked.
    void Forget(Component* c);
    void ForgetDestroyed();
    void RunDelayed();
    void RunDestruction();
    void FreeObject(SceneObject* obj);
    void CallDestroyCallbacks(SceneObject* obj);

    TypeIndex types_;  // before root_: every object reaches it
    std::unique_ptr<SceneObject> root_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    // GetSubsystem's answers by type asked for: (subsystem count when found, the service).
    mutable std::vector<std::pair<size_t, Subsystem*>> subsystemFound_;
    // Every component in creation order, and those of each per-frame call. A component is in them
    // from its adding until the destruction phase that frees it.
    std::vector<Component*> components_;
    std::vector<Component*> fixed_, update_, late_;
    // The same by type: slotMembers_[slot] holds the components of the type with that slot.
    std::vector<std::vector<Component*>> slotMembers_;
    std::vector<Ref<Component>> startQueue_, startRunning_;
    std::vector<Ref<Component>> awakeQueue_;
    int awakeSuspended_ = 0;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Delayed> delayed_;
    std::vector<size_t> due_;  // RunDelayed's list, kept so a frame allocates nothing
    uint64_t nextDelayedId_ = 1;
    TimeState time_;
    double fixedAccumulator_ = 0.0;
    float maximumDeltaTime_ = 0.25f;
    int targetFrameRate_ = 60;
    bool focused_ = true;
    int caughtExceptions_ = 0;
    uint64_t sceneVersion_ = 0;
    uint64_t layoutVersion_ = 0;
};

template <class Where, class Fn>
void World::GuardLazily(Where&& where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCaught(where(), e.what());
    } catch (...) {
        LogCaught(where(), nullptr);
    }
}

template <class Fn>
void World::Guard(const Component& c, const char* method, Fn&& fn) {
    GuardLazily([&c, method] { return CallLabel(c, method); }, std::forward<Fn>(fn));
}

}  // namespace engine
