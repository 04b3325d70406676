#pragma once
// Keyframed curves (cubic Hermite between keys) and the min–max curve value built on them.
#include <vector>

#include "engine/assets/Json.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A smooth curve through its keys. Before the first key and after the last the curve holds the end
// values. Keys read without tangents get smooth ones (the slope between their neighbours).
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }
    // Keys with slopes chosen for a smooth curve through the given (time, value) points.
    static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Constant(float value) { return AnimationCurve({Keyframe{0, value, 0, 0}}); }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // Reads [[t, v], …], [{"time":…, "value":…, "inTangent":…, "outTangent":…}, …] or {"keys": [...]}.
    static AnimationCurve Read(const JsonReader& owner, const std::string& key);

  private:
    void SortKeys();
    std::vector<Keyframe> keys_;
};

enum class MinMaxCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

// A value that is a constant, a curve, or a range between two of either. The value at time t is the
// maximum constant for the constant modes, or the maximum curve at t times the curve multiplier.
struct MinMaxCurve {
    MinMaxCurveMode mode = MinMaxCurveMode::Constant;
    float curveMultiplier = 1.0f;
    AnimationCurve curveMin;
    AnimationCurve curveMax;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    float Evaluate(float t) const;

    // Reads {"mode": "Curve", "curveMultiplier": 1, "curveMax": [...], "curveMin": [...],
    //        "constantMin": 0, "constantMax": 0}; every member but "mode" may be left out.
    static MinMaxCurve Read(const JsonReader& owner, const std::string& key);
};

}  // namespace engine
