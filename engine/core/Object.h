#pragma once
// Base of everything that lives in the scene, and the handle type that outlives it.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; `alive` turns false when the object is freed.
struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

  private:
    std::shared_ptr<LifeToken> life_;
};

// Using a handle whose object is gone.
class DestroyedObjectError : public std::logic_error {
  public:
    DestroyedObjectError() : std::logic_error("the object behind this handle has been destroyed") {}
};

// A handle to a scene object or component. Tells whether the object still exists; never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->Life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : life_(o.LifeHandle()), ptr_(o.RawUnchecked()) {}

    // The object, or nullptr when it has been destroyed or the handle is empty.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw DestroyedObjectError();
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // Same object (or both empty). A destroyed object's handle still equals other handles to it.
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && life_ == o.life_; }
    bool operator==(const T* p) const { return Get() == p; }

    const std::shared_ptr<LifeToken>& LifeHandle() const { return life_; }
    T* RawUnchecked() const { return ptr_; }

  private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

// Handle of a derived type, empty when the object is gone or not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    U* p = r.Get();
    return Ref<T>(dynamic_cast<T*>(p));
}

}  // namespace engine
