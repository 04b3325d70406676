/*
 * Keeps a tree of named objects, each owning its children and components, and works out active
 * state, sibling order, lookup and 2D transforms along it. Edits to the tree are reported to the
 * World through NoteSceneChange. A change of activity is settled in two passes:
 * UpdateActiveInHierarchy sets the flags, then RefreshComponents lets the World react component by
 * component. World transforms are computed on request by walking parent_ up to the top.
 * AddComponentInstance gives a component its owner and type slot, and the slot leads to the update
 * phases its type overrides.
 */
#include "engine/core/Scene.h"

#include <cxxabi.h>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/World.h"

namespace engine {

// ---- TypeIndex ----

int TypeIndex::NextQueryId() {
    static std::atomic<int> next{0};
    return next++;
}

namespace {

#if defined(__GXX_ABI_VERSION)
// Whether c's type overrides a virtual member function of Component. In the Itanium C++ ABI (GCC and
// Clang) a pointer to a virtual member function holds 1 + the function's byte offset in the vtable,
// so the entry of c's vtable is compared with that of a plain Component.
template <class Method>
bool Overrides(const Component& c, Method method) {
    // Mirrors the two words of a member function pointer in this ABI; the assertion below stops
    // the build where the size differs.
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(Method) == sizeof(Representation));
    Representation rep;
    std::memcpy(&rep, &method, sizeof rep);
    if ((rep.ptr & 1) == 0) return true;  // not a virtual function after all: assume overridden
    // With 8-byte pointers, ptr = 17 means byte offset 16, which is slot 2.
    const size_t slot = (rep.ptr - 1) / sizeof(void*);
    static const Component plain;
    const void* const* mine;
    const void* const* base;
    // The first word of a polymorphic object is its vtable pointer here. An override made in any
    // class between Component and c's type also changes the slot, so inherited overrides count.
    std::memcpy(&mine, static_cast<const void*>(&c), sizeof mine);
    std::memcpy(&base, static_cast<const void*>(&plain), sizeof base);
    return mine[slot] != base[slot];
}
#else
template <class Method>
bool Overrides(const Component&, Method) {
    return true;  // no way to tell: every phase visits it
}
#endif

}  // namespace

// Gives the component the slot of its dynamic type, so it must run on a fully constructed object.
// The phases are worked out once, for the first component of a type. Slots count up from 0, and
// slotTypes_ and slotPhases_ must grow together because the slot indexes both.
void TypeIndex::Assign(Component& c) {
    if (c.typeSlot_ >= 0) return;
    const std::type_info& type = typeid(c);
    auto [it, added] = slotOf_.try_emplace(std::type_index(type), int(slotTypes_.size()));
    if (added) {
        slotTypes_.push_back(&type);
        uint8_t phases = 0;
        if (Overrides(c, &Component::FixedUpdate)) phases |= kFixedUpdate;
        if (Overrides(c, &Component::Update)) phases |= kUpdate;
        if (Overrides(c, &Component::LateUpdate)) phases |= kLateUpdate;
        slotPhases_.push_back(phases);
    }
    c.typeSlot_ = it->second;
}

// Makes room for one cell in a table with a row per query and a column per type slot; new cells
// start at 0. A row is widened to the types known so far, which spares a resize per slot. The
// returned reference lasts only until the table grows again.
int8_t& TypeIndex::GrowRelations(int query, int slot) const {
    if (size_t(query) >= relations_.size()) relations_.resize(size_t(query) + 1);
    std::vector<int8_t>& row = relations_[size_t(query)];
    if (size_t(slot) >= row.size()) row.resize(std::max(slotTypes_.size(), size_t(slot) + 1), 0);
    return row[size_t(slot)];
}

uint8_t TypeIndex::Phases(const Component& c) const {
    // Without a slot the overrides are unknown, so all phases are reported and none is missed.
    return c.typeSlot_ < 0 ? uint8_t(kAllPhases) : slotPhases_[size_t(c.typeSlot_)];
}

// ---- Component ----

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component not on an object yet (a template being checked) only keeps the flag.
    if (!owner_) return;
    owner_->GetWorld().NoteSceneChange(*owner_);
    owner_->GetWorld().RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy_;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled text is allocated with malloc and must go to free, which accepts the null of a
    // failed call.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

// ---- SceneObject ----

SceneObject::SceneObject(World* world, std::string name)
    : world_(world), types_(&world->Types()), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then own components, so that handles die bottom-up.
    children_.clear();
    components_.clear();
}

void SceneObject::UpdateActiveInHierarchy() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // The flags below follow from this one alone: unchanged here, unchanged there.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (auto& ch : children_) ch->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    activeSelf_ = active;
    world_->NoteSceneChange(*this);
    // Under an inactive parent the object stays inactive either way, so only its own flag changes.
    if (!parentActive) return;
    // Every flag of the subtree is right before the first OnEnable or OnDisable runs.
    UpdateActiveInHierarchy();
    RefreshComponents();
}

void SceneObject::RefreshComponents() {
    // Copy: lifecycle calls may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& c : comps)
        if (Component* p = c.Get()) world_->RefreshComponent(p);
    // Gathered after the components have run, so children they added are visited too. The handles
    // yield null for objects freed on the way.
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (SceneObject* p = k.Get()) p->RefreshComponents();
}

void SceneObject::Destroy() {
    world_->Destroy(this);
}

SceneObject* SceneObject::Parent() const {
    // The World's root is hidden from callers: a top-level object reports no parent although
    // parent_ is set.
    return parent_ && parent_ != &world_->SceneRoot() ? parent_ : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (!parent) parent = &world_->SceneRoot();
    // Moving an object under itself or a descendant would cut the branch off as a cycle, so that
    // request is ignored. Naming the current parent just moves the object to the end.
    if (parent == parent_ || parent == this || parent->IsChildOf(this)) {
        if (parent == parent_) SetAsLastSibling();
        return;
    }
    // Read before the move, as these values depend on the old ancestors.
    Vec2 wp = Position();
    float wr = Rotation();
    Vec2 ws = LossyScale();
    bool wasActive = ActiveInHierarchy();
    world_->NoteSceneChange(*this);  // the place it leaves
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    UpdateActiveInHierarchy();
    world_->NoteSceneChange(*this);
    if (keepWorld) {
        Vec2 ps = parent->LossyScale();
        // A world scale of 6 under a parent scale of 2 gives 3 locally. A zero parent scale cannot
        // be divided out, so the world value is kept.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
        SetRotation(wr);
        SetPosition(wp);
    }
    // Comes last, so lifecycle calls see the finished tree and transform.
    if (wasActive != ActiveInHierarchy()) RefreshComponents();
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int cur = SiblingIndex();
    index = std::clamp(index, 0, int(s.size()) - 1);
    if (cur == index) return;
    auto self = std::move(s[size_t(cur)]);
    s.erase(s.begin() + cur);
    // The index is the final position: moving A to 2 in A B C D leaves B C D, then gives B C A D.
    s.insert(s.begin() + index, std::move(self));
    world_->NoteSceneChange(*this);
}

void SceneObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()) - 1);
}
void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string SceneObject::Path() const {
    std::string p = name_;
    for (const SceneObject* o = Parent(); o; o = o->Parent()) p = o->name_ + "/" + p;
    return p;
}

// Follows the path one child level per segment and takes the first child of that name at each. It
// does not go back to try a later sibling of the same name when the rest of the path fails.
SceneObject* SceneObject::Find(const std::string& nameOrPath) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = nameOrPath.find('/', start);
        std::string part =
            nameOrPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<SceneObject*>(next);
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

// Searches depth first, so a match inside the first child wins over a second child that matches
// directly. Objects being destroyed are skipped with their whole subtree.
SceneObject* SceneObject::FindDeep(const std::string& name) const {
    for (auto& c : children_) {
        if (c->destroying_) continue;
        if (c->name_ == name) return c.get();
        if (SceneObject* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

Vec2 SceneObject::LossyScale() const {
    Vec2 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
    return s;
}

float SceneObject::Rotation() const {
    float r = localRotation_;
    for (const SceneObject* o = parent_; o; o = o->parent_) r += o->localRotation_;
    return r;
}

void SceneObject::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->Rotation() : 0.0f);
}

Vec2 SceneObject::TransformPoint(Vec2 local) const {
    Vec2 p = local;
    for (const SceneObject* o = this; o; o = o->parent_) {
        // The order is scale, rotate, translate: (1, 0) with scale 2, rotation 180 and position
        // (5, 0) goes to (2, 0), (-2, 0), then (3, 0).
        p = Vec2{p.x * o->localScale_.x, p.y * o->localScale_.y}.Rotated(o->localRotation_) +
            o->localPosition_;
    }
    return p;
}

Vec2 SceneObject::InverseTransformPoint(Vec2 world) const {
    // Walk from the top down: undo each ancestor's transform in turn.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
    Vec2 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject* o = *it;
        p = (p - o->localPosition_).Rotated(-o->localRotation_);
        // An axis scaled by zero has lost its coordinate, so 0 is returned for it rather than
        // dividing.
        p = {o->localScale_.x != 0 ? p.x / o->localScale_.x : 0.0f,
             o->localScale_.y != 0 ? p.y / o->localScale_.y : 0.0f};
    }
    return p;
}

Vec2 SceneObject::TransformDirection(Vec2 localDir) const {
    // Ancestor scales and positions are left out, so the length of the direction is unchanged.
    return localDir.Rotated(Rotation());
}

Vec2 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vec2 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void SceneObject::NotePositionChange() {
    world_->NoteSceneChange(*this);
}

void SceneObject::TrackPositionChanges() {
    if (positionTracked_) return;
    positionTracked_ = true;
    world_->NoteSceneChange(*this);
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    types_->Assign(*raw);
    components_.push_back(std::move(c));
    world_->NoteSceneChange(*this);
    // Told last, when owner, slot and list entry are in place for whatever the World does with the
    // component.
    world_->OnComponentAdded(raw);
    return raw;
}

}  // namespace engine
