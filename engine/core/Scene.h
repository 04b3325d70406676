#pragma once
// Scene objects and components.
//
// A SceneObject has a name, a tag, an active flag, a parent, ordered children (sibling order is draw
// order in the UI) and a local transform. Components hang off objects and receive the lifecycle calls
// that the World dispatches:
//   Awake        once, when the component first exists on an active object (after a template's fields
//                are read, for instantiated trees)
//   OnEnable     every time it becomes enabled and active in the hierarchy
//   Start        once, before its first Update, in the frame's start phase: never during its creation,
//                so whoever creates an object can still place it
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame, after delayed calls and tweens
//   OnDisable    when it stops being enabled-and-active (also before destruction)
//   OnDestroy    when it is freed at the end of the frame in which destruction was requested
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class World;
class SceneObject;
class Collider2D;
class Component;

// Typed lookups without a dynamic_cast each time: every component type a world meets gets a number
// (its slot) when its first component is added, and every type asked for (GetComponent<T>) gets a
// number for the process; whether a slot's type is a T is found once and kept. The world also notes
// which of the per-frame calls a type overrides, so the frame visits only those that have them.
class TypeIndex {
  public:
    enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };

    // The process-wide number of a type asked for.
    template <class T>
    static int QueryId() {
        static const int id = NextQueryId();
        return id;
    }
    // Whether c (added to an object of this world) is a T: a table look-up after the first time.
    template <class T>
    bool Is(const Component& c) const;
    // c, known to be a T, as a T.
    template <class T>
    static T* As(Component* c);
    // Gives c its slot (and its type a slot, the first time the type is seen).
    void Assign(Component& c);
    // The per-frame calls c's type overrides (kAllPhases for a component without a slot).
    uint8_t Phases(const Component& c) const;
    size_t TypeCount() const { return slotTypes_.size(); }

  private:
    static int NextQueryId();
    int8_t& Relation(int query, int slot) const {
        if (size_t(query) < relations_.size()) {
            std::vector<int8_t>& row = relations_[size_t(query)];
            if (size_t(slot) < row.size()) return row[size_t(slot)];
        }
        return GrowRelations(query, slot);
    }
    int8_t& GrowRelations(int query, int slot) const;

    std::vector<const std::type_info*> slotTypes_;
    std::vector<uint8_t> slotPhases_;
    std::unordered_map<std::type_index, int> slotOf_;
    // relations_[query][slot]: 0 not known yet, 1 a T, 2 not.
    mutable std::vector<std::vector<int8_t>> relations_;
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    bool IsDestroying() const { return destroying_; }

    // Readable type name for logs ("SpriteRenderer").
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts reported by the physics for a collider on this object (or on a child of it
    // when this object carries the rigid body).
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The application window gained or lost focus.
    virtual void OnApplicationFocus(bool) {}

  private:
    friend class SceneObject;
    friend class World;
    friend class TypeIndex;
    SceneObject* owner_ = nullptr;
    // The World's number for this component's type (TypeIndex), from its adding on; -1 before.
    int typeSlot_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // between an OnEnable and its OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Number of the sorting/physics layer this object is on (free for the game to use).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every parent up the chain; kept up to date as objects are activated and moved.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }
    // Requests destruction at the end of this frame (with all children). Harmless when repeated.
    void Destroy();

    // The parent, or nullptr for an object at the top of the scene.
    SceneObject* Parent() const;
    // Moves this object under `parent` (nullptr: the top of the scene) as its last child. With
    // keepWorld the world position, rotation and scale stay as they are.
    void SetParent(SceneObject* parent, bool keepWorld = false);
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::vector<SceneObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const SceneObject* ancestor) const;
    // "Name/child/grandchild" below this object.
    std::string Path() const;

    // Direct child by name, or a path "A/B/C" of names below this object. Inactive objects included.
    SceneObject* Find(const std::string& nameOrPath) const;
    // Depth-first search of the whole subtree below this object (not the object itself) by name.
    SceneObject* FindDeep(const std::string& name) const;

    // Local transform: position in the parent's space, rotation about z in degrees, scale.
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        localPosition_ = p;
        if (positionTracked_) NotePositionChange();
    }
    float LocalZ() const { return localZ_; }
    void SetLocalZ(float z) { localZ_ = z; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }

    // Moves of this object count as scene changes (World::SceneVersion); for objects whose position
    // a cached view depends on, such as UI objects laid out by their rectangles.
    void TrackPositionChanges();
    // Laid out: it tracks its position, or its parent does (a child of a laid-out object is part of
    // the layout from its creation on, before any component of its own says so).
    bool LaidOut() const { return positionTracked_ || (parent_ && parent_->positionTracked_); }

    // World transform.
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The scale in world space, assuming no skew (product of the scales up the chain).
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 localDir) const;

    template <class T, class... A>
    T* AddComponent(A&&... args);
    // Adds an already built component (used by template instantiation).
    Component* AddComponentInstance(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this object or the nearest parent that has one.
    template <class T>
    T* GetComponentInParent() const;
    // On this object or anywhere below it, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    SceneObject(World* world, std::string name);
    void RefreshComponents();  // after an activity change somewhere above
    // Recomputes the active-in-hierarchy flags of this object and its subtree from the parent's.
    void UpdateActiveInHierarchy();
    template <class T>
    bool Holds(const Component& c) const;
    void NotePositionChange();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* world_;
    TypeIndex* types_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool positionTracked_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec2 localPosition_;
    float localZ_ = 0.0f;
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
};

// ---- templates ----

template <class T>
bool TypeIndex::Is(const Component& c) const {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
        return true;  // Component itself (or Object)
    } else {
        if (c.typeSlot_ < 0) return dynamic_cast<const T*>(&c) != nullptr;
        int8_t& known = Relation(QueryId<T>(), c.typeSlot_);
        if (known == 0) known = dynamic_cast<const T*>(&c) ? 1 : 2;
        return known == 1;
    }
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AddComponentInstance(std::move(c));
    return raw;
}

template <class T>
bool SceneObject::Holds(const Component& c) const {
    return !c.destroying_ && types_->Is<T>(c);
}

template <class T>
T* TypeIndex::As(Component* c) {
    // Known to be a T: a component type reaches it without a run-time check; an interface it also
    // implements (a cross cast) still needs one.
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (Holds<T>(*c)) return TypeIndex::As<T>(c.get());
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (Holds<T>(*c)) out.push_back(TypeIndex::As<T>(c.get()));
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
        if (Holds<T>(*c)) out.push_back(TypeIndex::As<T>(c.get()));
    for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    std::vector<T*> all;
    CollectInChildren(all, includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> all;
    if (!includeInactive && !ActiveInHierarchy()) return all;
    CollectInChildren(all, includeInactive);
    return all;
}

}  // namespace engine
