#pragma once
// A small map from integer ids to values that remembers insertion order: the stored JSON records list
// their entries in the order in which they were added ({"0":3,"1":0}), so the map must too.
#include <cstdint>
#include <utility>
#include <vector>

namespace pellorin {

template <class V>
class OrderedIntMap {
  public:
    using Entry = std::pair<int32_t, V>;

    V* Find(int32_t key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(int32_t key) const {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(int32_t key) const { return Find(key) != nullptr; }
    // The value of key; a new default value is appended when there is none.
    V& operator[](int32_t key) {
        if (V* v = Find(key)) return *v;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // Replaces the value in place, or appends a new entry.
    void Set(int32_t key, V value) { (*this)[key] = std::move(value); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const OrderedIntMap&) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace pellorin
