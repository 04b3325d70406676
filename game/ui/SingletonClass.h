#pragma once
// Base of the game's plain-object singletons, one per world: the instance is made with T's
// parameterless constructor on first use and lives as long as its world.
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace pellorin {

template <class T>
class SingletonClass {
  public:
    static T* instance(engine::World& world) {
        auto& registry = engine::ServiceRegistry::Of(world);
        if (T* t = registry.FindObject<T>()) return t;
        registry.SetObject<T>(std::shared_ptr<T>(new T(), [](T* p) { delete p; }));
        return registry.FindObject<T>();
    }

  protected:
    SingletonClass() = default;
    ~SingletonClass() = default;
};

}  // namespace pellorin
