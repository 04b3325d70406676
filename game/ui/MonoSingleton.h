#pragma once
// Base of the game's component singletons. The first component of type T that comes into being
// registers itself (and runs Init); any later one destroys its own scene object. Instance finds an
// existing component in the scene, or makes one on a new object "single_<T>".
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/bootstrap/GameMain.h"
#include "game/ui/TypeName.h"

namespace pellorin {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    // The registered instance, looked up or created in `world` when there is none.
    static T* Instance(engine::World& world) {
        if (T* t = mInstance.Get()) return t;
        if (T* found = world.FindComponent<T>()) {
            mInstance = found;
            return found;
        }
        engine::SceneObject* obj = world.CreateObject("single_" + ClassNameOf<T>());
        T* made = obj->AddComponent<T>();
        // While template instantiation holds creation handlers back, hand out the new one already.
        if (!mInstance) mInstance = made;
        return mInstance.Get();
    }
    // The registered instance; without one, looked up or created in the game's scene.
    static T* Instance() {
        if (T* t = mInstance.Get()) return t;
        if (!GameMain::instance)
            throw std::logic_error(ClassNameOf<T>() +
                                   ".Instance: no instance registered and no game scene to look in");
        return Instance(GameMain::instance->GetWorld());
    }
    static bool HasInstance() { return bool(mInstance); }

    void Awake() override {
        if (T* registered = mInstance.Get(); registered && registered != static_cast<T*>(this)) {
            Owner().Destroy();
            return;
        }
        mInstance = static_cast<T*>(this);
        Init();
    }
    void OnDestroy() override {
        if (mInstance.Get() == static_cast<T*>(this)) {
            Fini();
            mInstance.Reset();
        }
    }

    virtual void Init() {}
    virtual void Fini() {}

  protected:
    static inline engine::Ref<T> mInstance;
};

}  // namespace pellorin
