#pragma once
// The long-lived services of one world, found by type: components that play a role once per world
// (a manager on some scene object) and plain objects the world keeps for its whole life. Two worlds
// side by side each have their own, so nothing leaks from one into the other.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

class ServiceRegistry : public Subsystem {
  public:
    // The world's registry, made on first use.
    static ServiceRegistry& Of(World& world) {
        if (auto* r = world.GetSubsystem<ServiceRegistry>()) return *r;
        return *world.AddSubsystem<ServiceRegistry>();
    }

    // The component registered for role T; nullptr when none is, or it was destroyed.
    template <class T>
    T* Get() const {
        auto it = components_.find(typeid(T));
        if (it == components_.end()) return nullptr;
        return static_cast<T*>(it->second.Get());
    }
    // Registers `c` for role T (nullptr clears it). The registry holds a handle: a destroyed component
    // reads as none.
    template <class T>
    void Set(T* c) {
        if (c)
            components_[typeid(T)] = Ref<Component>(static_cast<Component*>(c));
        else
            components_.erase(typeid(T));
    }
    // Clears role T only when `c` is what it holds.
    template <class T>
    void Clear(T* c) {
        if (Get<T>() == c) components_.erase(typeid(T));
    }

    // The world's plain object of type T, made with its default constructor on first use; it lives as
    // long as the world.
    template <class T>
    T& Object() {
        auto& slot = objects_[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The plain object of type T when one was made or set; nullptr otherwise.
    template <class T>
    T* FindObject() const {
        auto it = objects_.find(typeid(T));
        return it == objects_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Puts `object` in T's place (nullptr removes it).
    template <class T>
    void SetObject(std::shared_ptr<T> object) {
        if (object)
            objects_[typeid(T)] = std::move(object);
        else
            objects_.erase(typeid(T));
    }

  private:
    std::unordered_map<std::type_index, Ref<Component>> components_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace engine
