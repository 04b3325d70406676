#pragma once
// Base of the game's component singletons, one per world. The first component of type T that comes
// into being in a world registers itself (and runs Init); any later one in the same world destroys its
// own scene object. Instance finds the world's registered component, or an existing one in the scene,
// or makes one on a new object "single_<T>".
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "game/ui/TypeName.h"

namespace pellorin {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    // The world's instance, looked up or created when there is none.
    static T* Instance(engine::World& world) {
        auto& registry = engine::ServiceRegistry::Of(world);
        if (T* t = registry.Get<T>()) return t;
        if (T* found = world.FindComponent<T>()) {
            registry.Set<T>(found);
            return found;
        }
        engine::SceneObject* obj = world.CreateObject("single_" + ClassNameOf<T>());
        T* made = obj->AddComponent<T>();
        // While template instantiation holds creation handlers back, hand out the new one already.
        if (!registry.Get<T>()) registry.Set<T>(made);
        return registry.Get<T>();
    }
    // The world's instance when one is registered; nullptr otherwise (nothing is created).
    static T* Find(engine::World& world) { return engine::ServiceRegistry::Of(world).Get<T>(); }
    static bool HasInstance(engine::World& world) { return Find(world) != nullptr; }

    void Awake() override {
        engine::ServiceRegistry& registry = engine::ServiceRegistry::Of(GetWorld());
        if (T* registered = registry.Get<T>(); registered && registered != static_cast<T*>(this)) {
            Owner().Destroy();
            return;
        }
        registry.Set<T>(static_cast<T*>(this));
        Init();
    }
    void OnDestroy() override {
        engine::ServiceRegistry& registry = engine::ServiceRegistry::Of(GetWorld());
        if (registry.Get<T>() == static_cast<T*>(this)) {
            Fini();
            registry.Clear<T>(static_cast<T*>(this));
        }
    }

    virtual void Init() {}
    virtual void Fini() {}
};

}  // namespace pellorin
