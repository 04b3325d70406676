#pragma once
// Ordered multicast events with comparable handlers: a handler added twice runs twice, removing a
// handler takes out its most recent registration, and raising works over a snapshot so handlers may
// add or remove handlers while the event runs.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
uint64_t NextDelegateToken();
}

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    Delegate() = default;
    // Bound member function; two delegates to the same object and member compare equal.
    template <class T>
    Delegate(T* obj, R (T::*m)(Args...)) : obj_(obj) {
        fn_ = [obj, m](Args... a) { return (obj->*m)(std::forward<Args>(a)...); };
        StoreMethod(m);
    }
    template <class T>
    Delegate(const T* obj, R (T::*m)(Args...) const) : obj_(obj) {
        fn_ = [obj, m](Args... a) { return (obj->*m)(std::forward<Args>(a)...); };
        StoreMethod(m);
    }
    // Any callable; it gets an identity of its own, so keep this Delegate to remove it later.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, F, Args...>) Delegate(F f)
        : fn_(std::move(f)), token_(detail::NextDelegateToken()) {}

    R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
    explicit operator bool() const { return bool(fn_); }
    bool operator==(const Delegate& o) const {
        return obj_ == o.obj_ && token_ == o.token_ && method_ == o.method_;
    }
    const void* Target() const { return obj_; }

  private:
    template <class M>
    void StoreMethod(M m) {
        static_assert(sizeof(M) <= sizeof(method_));
        std::memcpy(method_.data(), &m, sizeof(M));
    }
    std::function<R(Args...)> fn_;
    const void* obj_ = nullptr;
    std::array<unsigned char, 16> method_{};
    uint64_t token_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = Delegate<void(Args...)>;

    void Add(const Handler& h) { handlers_.push_back(h); }
    // Removes the most recent registration of h; false if it was not registered.
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    // Calls every handler registered when the call starts, in order. A handler that throws is logged
    // and the others still run.
    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                log::Write(LogLevel::Exception, std::string("exception in event handler: ") + e.what());
            }
        }
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
