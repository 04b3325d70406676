#pragma once
// Object templates: JSON trees of scene objects with their components, instantiated into the World.
//
// {
//   "name": "Enemy1", "active": true, "tag": "", "layer": 0,
//   "transform": {"position": [0, 0], "z": 0, "rotation": 0, "scale": [1, 1]},
//   "components": [ {"type": "SpriteRenderer", ...fields of that type...} ],
//   "children": [ ...same shape... ]
// }
// Every member but "name" may be left out. Component types register a factory and a field reader.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/World.h"

namespace engine {

// What a component's field reader may use while reading.
struct TemplateContext {
    const AssetRoot& assets;
    // The instance's root object; nullptr while a template is only being validated.
    SceneObject* root = nullptr;
    // Runs after the whole tree is built and before any Awake (for fields that name other objects of
    // the same template, e.g. a "target" path).
    std::vector<std::function<void()>>* afterBuild = nullptr;
    void AfterBuild(std::function<void()> fn) const {
        if (afterBuild) afterBuild->push_back(std::move(fn));
    }
};

// References from one object of a template to another, written in a component's field as a path:
//   "Child/Grandchild"  below the object that carries the component;
//   "" or "."           that object itself;
//   "/Some/Path"        from the template's root ("/" alone is the root).
// The path is resolved once the whole tree is built (before any Awake); a path that names no object,
// or an object without the wanted component, fails with the file and the JSON path of the field. An
// absent field leaves the reference as it is.

// The object a reference path names from `from` (nullptr when none); `root` is the template's root.
SceneObject* ResolveTemplatePath(SceneObject& from, SceneObject& root, const std::string& path);

// Reads an object reference from field `key` of the component `self`.
void ReadObjectRef(Ref<SceneObject>& out, Component& self, const JsonReader& r, const std::string& key,
                   const TemplateContext& ctx);

// Reads a reference to the component of type T on the object the field names; `typeName` says what
// is wanted in the error ("AudioSource"). `set` receives the component once it is found.
void ReadComponentRefWith(Component& self, const JsonReader& r, const std::string& key,
                          const TemplateContext& ctx, const std::string& typeName,
                          std::function<bool(SceneObject&)> set);
template <class T>
void ReadComponentRef(Ref<T>& out, Component& self, const JsonReader& r, const std::string& key,
                      const TemplateContext& ctx, const std::string& typeName) {
    ReadComponentRefWith(self, r, key, ctx, typeName, [&out](SceneObject& o) {
        T* c = o.GetComponent<T>();
        out = c;
        return c != nullptr;
    });
}

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Reader = std::function<void(Component&, const JsonReader&, const TemplateContext&)>;

    static ComponentRegistry& Global();

    // Registers component type T under `type`; the reader sets its fields from the template. It must
    // ask for every field it knows also while a template is only validated (ctx.root == nullptr):
    // the asset check refuses a member that no reader asked for as a misspelt field.
    template <class T>
    void Register(const std::string& type,
                  std::function<void(T&, const JsonReader&, const TemplateContext&)> reader) {
        entries_[type] = Entry{[] { return std::unique_ptr<Component>(new T()); },
                               [reader](Component& c, const JsonReader& r, const TemplateContext& ctx) {
                                   if (reader) reader(static_cast<T&>(c), r, ctx);
                               }};
    }
    template <class T>
    void Register(const std::string& type) {
        Register<T>(type, nullptr);
    }
    bool Has(const std::string& type) const { return entries_.count(type) > 0; }
    std::unique_ptr<Component> Create(const std::string& type) const;
    void Read(const std::string& type, Component& c, const JsonReader& r, const TemplateContext& ctx) const;

  private:
    struct Entry {
        Factory factory;
        Reader reader;
    };
    std::map<std::string, Entry> entries_;
};

// Loads templates by path (relative to the asset root), caches the parsed JSON and instantiates them.
class TemplateLibrary : public Subsystem {
  public:
    explicit TemplateLibrary(AssetRoot assets,
                             const ComponentRegistry* registry = &ComponentRegistry::Global())
        : assets_(std::move(assets)), registry_(registry) {}

    const AssetRoot& Assets() const { return assets_; }
    // The parsed template; AssetError when the file is missing or not valid JSON.
    const Json& Load(const std::string& path);
    // Checks the whole tree: shape, registered component types and every component's fields.
    void Validate(const std::string& path);
    // Builds a new instance under `parent` (nullptr: top of the scene) with the template's own local
    // placement. Awake runs for the new components after the whole tree is built.
    SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
    // Same, from an already parsed tree (file is used in error messages).
    SceneObject* InstantiateJson(const Json& tree, const std::string& file, SceneObject* parent = nullptr);

    // Forgets every parsed template, so the next load reads the files again (edited templates).
    void ClearCache() { cache_.clear(); }

    // The library of the world's scene; throws when the world has none.
    static TemplateLibrary& Of(World& world);

  private:
    SceneObject* Build(const JsonReader& node, SceneObject* parent, TemplateContext& ctx, bool isRoot);
    void ValidateNode(const JsonReader& node, TemplateContext& ctx);

    AssetRoot assets_;
    const ComponentRegistry* registry_;
    std::map<std::string, Json> cache_;
};

}  // namespace engine
