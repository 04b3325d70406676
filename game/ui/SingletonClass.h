#pragma once
// Base of the game's plain-object singletons: the instance is made with T's parameterless constructor
// on first use and lives until the program ends.
#include <memory>

namespace pellorin {

template <class T>
class SingletonClass {
  public:
    static T* instance() {
        if (!_instance) _instance.reset(new T());
        return _instance.get();
    }

  protected:
    SingletonClass() = default;
    ~SingletonClass() = default;

  private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace pellorin
