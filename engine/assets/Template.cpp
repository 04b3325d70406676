/*
 * Turns JSON templates into live object trees, or walks them only to check them. A file is parsed
 * once into a cache; building then recurses through the nodes, making each object, its components
 * and then its children, while reference fields queue closures through the shared TemplateContext.
 * Those closures run once the tree stands and before Awake is let go, so a reference may name an
 * object that comes later in the file. Validation makes a similar walk with a null root in the
 * context, at which the reference readers stop after reading the field.
 */
#include "engine/assets/Template.h"

#include <cmath>

namespace engine {

// Built on the first call, so registrations made during static initialisation work whatever order
// the source files are initialised in.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

// Gives null for an unregistered type and leaves the report to the caller, which knows the JSON
// path.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
    auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : it->second.factory();
}

void ComponentRegistry::Read(const std::string& type, Component& c, const JsonReader& r,
                             const TemplateContext& ctx) const {
    auto it = entries_.find(type);
    if (it != entries_.end()) it->second.reader(c, r, ctx);
}

// The reference points into a std::map node, so loading further templates leaves it valid, but
// ClearCache ends it. If parsing throws, nothing is cached and the next call tries the file again.
// The key is the path as written, so two spellings of one file are parsed twice.
const Json& TemplateLibrary::Load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    Json j = LoadJsonFile(assets_.Resolve(path));
    return cache_.emplace(path, std::move(j)).first->second;
}

TemplateLibrary& TemplateLibrary::Of(World& world) {
    auto* lib = world.GetSubsystem<TemplateLibrary>();
    if (!lib) throw std::logic_error("this world has no template library");
    return *lib;
}

namespace {
struct Placement {
    Vec2 position{0, 0};
    float z = 0.0f;
    float rotation = 0.0f;
    Vec2 scale{1, 1};
};

// The template's own placement. Positions cover the UI's reference pixels as well as world units;
// a scale multiplies the bodies' shapes, which Box2D must still hold.
Placement ReadPlacement(const JsonReader& node) {
    Placement p;
    if (!node.Has("transform")) return p;
    JsonReader t = node.Object("transform");
    constexpr float kMaxPosition = 1e5f, kMaxScale = 1e3f;
    p.position = t.ReadVec2("position", p.position);
    // Written as a negated <= so that a NaN, which fails every such comparison, is refused too.
    // The limits themselves pass: 100000 is accepted, 100001 is not.
    if (!(std::fabs(p.position.x) <= kMaxPosition && std::fabs(p.position.y) <= kMaxPosition))
        t.Fail("position", "expected coordinates from -100000 to 100000");
    p.z = t.Float("z", p.z);
    p.rotation = t.Float("rotation", p.rotation);
    p.scale = t.ReadVec2("scale", p.scale);
    // Mirrored scales are allowed: -2 passes, -1001 fails.
    if (!(std::fabs(p.scale.x) <= kMaxScale && std::fabs(p.scale.y) <= kMaxScale))
        t.Fail("scale", "expected a scale from -1000 to 1000");
    return p;
}

void ReadTransform(const JsonReader& node, SceneObject* obj) {
    if (!node.Has("transform")) return;
    const Placement p = ReadPlacement(node);
    obj->SetLocalPosition(p.position);
    obj->SetLocalZ(p.z);
    obj->SetLocalRotation(p.rotation);
    obj->SetLocalScale(p.scale);
}
}  // namespace

// The values are dropped; the getters are called because they throw on a wrong type and mark the
// member as asked for. Keep them in step with Build.
void TemplateLibrary::ValidateNode(const JsonReader& node, TemplateContext& ctx) {
    node.String("name");
    node.Bool("active", true);
    node.String("tag", "");
    node.Int("layer", 0);
    ReadPlacement(node);
    for (const JsonReader& c : node.OptionalObjectArray("components")) {
        std::string type = c.String("type");
        if (!registry_->Has(type)) c.Fail("type", "unknown component type \"" + type + "\"");
        // This component is never attached to an object, so a field reader must not use its owner
        // while ctx.root is null.
        auto comp = registry_->Create(type);
        registry_->Read(type, *comp, c, ctx);
    }
    for (const JsonReader& ch : node.OptionalObjectArray("children")) ValidateNode(ch, ctx);
}

void TemplateLibrary::Validate(const std::string& path) {
    const Json& j = Load(path);
    JsonReader root(j, assets_.Resolve(path).string());
    TemplateContext ctx{assets_};
    ValidateNode(root, ctx);
}

SceneObject* TemplateLibrary::Build(const JsonReader& node, SceneObject* parent, TemplateContext& ctx,
                                    bool isRoot) {
    World& world = GetWorld();
    SceneObject* obj = world.CreateObject(node.String("name"), parent);
    // Set before any component is read, because the reference readers take a null root to mean
    // validation.
    if (isRoot) ctx.root = obj;
    obj->SetActive(node.Bool("active", true));
    obj->SetTag(node.String("tag", ""));
    obj->SetLayer(node.Int("layer", 0));
    ReadTransform(node, obj);
    for (const JsonReader& c : node.OptionalObjectArray("components")) {
        std::string type = c.String("type");
        auto comp = registry_->Create(type);
        if (!comp) c.Fail("type", "unknown component type \"" + type + "\"");
        Component* raw = comp.get();
        obj->AddComponentInstance(std::move(comp));
        registry_->Read(type, *raw, c, ctx);
    }
    for (const JsonReader& ch : node.OptionalObjectArray("children")) Build(ch, obj, ctx, false);
    return obj;
}

SceneObject* TemplateLibrary::InstantiateJson(const Json& tree, const std::string& file,
                                              SceneObject* parent) {
    World& world = GetWorld();
    std::vector<std::function<void()>> after;
    TemplateContext ctx{assets_, nullptr, &after};
    world.SuspendAwake();
    SceneObject* root = nullptr;
    try {
        JsonReader r(tree, file);
        root = Build(r, parent, ctx, true);
        // A deferred function must not queue another one, as the push_back could reallocate the
        // vector being walked.
        for (auto& fn : after) fn();
    } catch (...) {
        // When Build throws, the local root is still null, as it is assigned only on return;
        // ctx.root already holds the half-built tree.
        if (ctx.root) world.Destroy(ctx.root);
        world.ResumeAwake();
        throw;
    }
    world.ResumeAwake();
    return root;
}

SceneObject* TemplateLibrary::Instantiate(const std::string& path, SceneObject* parent) {
    const Json& j = Load(path);
    return InstantiateJson(j, assets_.Resolve(path).string(), parent);
}

// ---- references between the objects of a template ----

SceneObject* ResolveTemplatePath(SceneObject& from, SceneObject& root, const std::string& path) {
    if (path.empty() || path == ".") return &from;
    if (path[0] == '/') {
        // "/A/B" searches for "A/B" from the root, and "/" leaves nothing to search for and gives
        // the root itself.
        const std::string rest = path.substr(1);
        return rest.empty() ? &root : root.Find(rest);
    }
    return from.Find(path);
}

namespace {
void ReadReference(Component& self, const JsonReader& r, const std::string& key, const TemplateContext& ctx,
                   const std::string& typeName, std::function<bool(SceneObject&)> bind) {
    if (!r.Has(key)) return;
    std::string path = r.String(key);
    if (!ctx.root) return;  // validating only: the tree to look in does not exist
    SceneObject* root = ctx.root;
    JsonReader reader = r;
    // Runs after Build has left the loops that own r, so the reader is captured as a copy. That
    // copy still points into the JSON tree, and self is held by reference, so both must live until
    // the queue has run.
    ctx.AfterBuild([&self, root, reader, key, path, typeName, bind = std::move(bind)] {
        SceneObject& from = self.Owner();
        SceneObject* target = ResolveTemplatePath(from, *root, path);
        if (!target) reader.Fail(key, "no object \"" + path + "\" from \"" + from.Name() + "\"");
        if (!bind(*target)) reader.Fail(key, "\"" + path + "\" has no " + typeName);
    });
}
}  // namespace

void ReadObjectRef(Ref<SceneObject>& out, Component& self, const JsonReader& r, const std::string& key,
                   const TemplateContext& ctx) {
    // Writes to out after the caller has returned, so out must be a field that lives on, not a
    // local.
    ReadReference(self, r, key, ctx, "object", [&out](SceneObject& o) {
        out = &o;
        return true;
    });
}

void ReadComponentRefWith(Component& self, const JsonReader& r, const std::string& key,
                          const TemplateContext& ctx, const std::string& typeName,
                          std::function<bool(SceneObject&)> set) {
    ReadReference(self, r, key, ctx, typeName, std::move(set));
}

}  // namespace engine
