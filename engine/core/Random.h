#pragma once
// A uniform random source. The game keeps one per world, seeded from --seed so runs are repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform in [min, max] (floats, both ends included as far as float rounding goes).
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(gen_);
    }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
    }
    // Uniform in [0, 1).
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
    std::mt19937_64& Generator() { return gen_; }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
