#pragma once
// The sequence of saves the crash child performs, shared with the test that kills it: both sides
// generate the same sequence from the same seed, so the test knows exactly what the child was doing
// when it died.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace prefs_crash {

// splitmix64: tiny, and the same on every standard library (std distributions are not).
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }

  private:
    uint64_t state_;
};

struct Op {
    std::string key;
    engine::PrefsValue value;
};

// The line the child prints once the save has returned.
inline std::string SavedLine(const Op& op) {
    return "saved " + op.key + " " + engine::PrefsKindName(engine::KindOf(op.value)) + " " +
           engine::PrefsValueText(op.value);
}

class Ops {
  public:
    explicit Ops(uint64_t seed) : seed_(seed), rng_(seed) {}

    Op Next() {
        ++count_;
        uint32_t pick = rng_.Below(100);
        Op op;
        if (pick < 8) {
            // A key never written before.
            op.key = "new_" + std::to_string(seed_ % 100000) + "_" + std::to_string(count_);
            op.value = AnyValue();
        } else if (pick < 16) {
            // Keys whose kind keeps changing.
            op.key = "mixed_" + std::to_string(rng_.Below(3));
            op.value = AnyValue();
        } else if (pick < 44) {
            op.key = "int_" + std::to_string(rng_.Below(8));
            op.value = IntValue();
        } else if (pick < 72) {
            op.key = "float_" + std::to_string(rng_.Below(8));
            op.value = FloatValue();
        } else {
            op.key = "str_" + std::to_string(rng_.Below(8));
            op.value = StringValue();
        }
        return op;
    }

  private:
    engine::PrefsValue AnyValue() {
        switch (rng_.Below(3)) {
            case 0:
                return IntValue();
            case 1:
                return FloatValue();
            default:
                return StringValue();
        }
    }
    engine::PrefsValue IntValue() { return static_cast<int32_t>(static_cast<uint32_t>(rng_.Next())); }
    engine::PrefsValue FloatValue() {
        for (;;) {
            float f = std::bit_cast<float>(static_cast<uint32_t>(rng_.Next()));
            if (!std::isnan(f)) return f;
        }
    }
    engine::PrefsValue StringValue() {
        // Mostly short records; sometimes one longer than a database page.
        size_t length = rng_.Below(10) == 0 ? 3000 + rng_.Below(3000) : rng_.Below(200);
        static const char alphabet[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789{}\":,_-";
        std::string s(length, ' ');
        for (auto& c : s) c = alphabet[rng_.Below(sizeof alphabet - 1)];
        return s;
    }

    uint64_t seed_;
    Rng rng_;
    uint64_t count_ = 0;
};

}  // namespace prefs_crash
