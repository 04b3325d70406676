/*
 * Builds keyframe curves from point lists or JSON and evaluates them by cubic Hermite
 * interpolation. Reading gathers the keys first, then either lets Smooth derive the tangents or
 * keeps the ones given in the data. Evaluation searches by time, so it depends on the keys being
 * in ascending order. MinMaxCurve puts a mode on top that picks a constant or a scaled curve, and
 * its reader rejects curve modes that have no keys to evaluate.
 */
#include "engine/assets/Curve.h"

#include <algorithm>

namespace engine {

// The stable sort keeps keys of equal time in their given order, which decides the values on
// either side of a jump.
void AnimationCurve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (size_t i = 0; i < keys.size(); ++i) {
        float slope = 0.0f;
        if (keys.size() > 1) {
            // The slope runs from the previous key to the next one; the first and last key use
            // themselves for the missing neighbour. Points (0,0), (1,1), (2,4) get slopes 1, 4/2 =
            // 2 and 3.
            size_t a = i == 0 ? 0 : i - 1, b = i + 1 < keys.size() ? i + 1 : i;
            float dt = keys[b].time - keys[a].time;
            // Neighbours at the same time give a flat tangent instead of a division by zero.
            slope = dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    AnimationCurve c;
    c.keys_ = std::move(keys);
    return c;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the chord's slope, the cubic reduces to a straight line.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe{t0, v0, s, s}, Keyframe{t1, v1, s, s}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // Outside the keys the curve holds its end values, with no extrapolation. These two returns
    // also ensure that the search below finds a later key that is not the first, so it - 1 is
    // valid.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly after t. With keys at 0, 1, 1, 2 and t = 1, the segment starts
    // at the second key at 1, so a jump takes the later key's value.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis with tangents scaled to the segment length.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are value per unit of time while s runs from 0 to 1, hence the factor dt. For
    // Linear(0, 0, 2, 4) at t = 1: 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Read(const JsonReader& owner, const std::string& key) {
    if (!owner.Has(key)) owner.Fail(key, "missing member \"" + key + "\"");
    const Json* arr = &owner.Node().at(key);
    if (arr->is_object()) {
        if (!arr->contains("keys")) owner.Fail(key, "expected a list of keys or {\"keys\": [...]}");
        arr = &arr->at("keys");
    }
    if (!arr->is_array()) owner.Fail(key, "expected a list of keys");
    bool allPairs = true;
    std::vector<std::pair<float, float>> points;
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < arr->size(); ++i) {
        const Json& k = (*arr)[i];
        std::string where = key + "/" + std::to_string(i);
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            points.emplace_back(k[0].get<float>(), k[1].get<float>());
            keys.push_back({k[0].get<float>(), k[1].get<float>(), 0, 0});
        } else if (k.is_object()) {
            JsonReader kr(k, owner.File(), owner.PathOf(where));
            Keyframe kf{kr.Float("time"), kr.Float("value"), 0, 0};
            // A single tangent anywhere turns off smoothing for the whole curve; keys that give
            // none, including [time, value] pairs, then stay flat at 0.
            if (kr.Has("inTangent") || kr.Has("outTangent")) allPairs = false;
            kf.inTangent = kr.Float("inTangent", 0.0f);
            kf.outTangent = kr.Float("outTangent", 0.0f);
            points.emplace_back(kf.time, kf.value);
            keys.push_back(kf);
        } else {
            owner.Fail(where, "expected a key [time, value] or {\"time\":…, \"value\":…}");
        }
    }
    if (allPairs) return Smooth(points);
    return AnimationCurve(std::move(keys));
}

float MinMaxCurve::Evaluate(float t) const {
    switch (mode) {
        case MinMaxCurveMode::Constant:
        case MinMaxCurveMode::TwoConstants:
            // Two-sided modes evaluate to their upper side, and curveMultiplier scales curves but
            // not constants.
            return constantMax;
        case MinMaxCurveMode::Curve:
        case MinMaxCurveMode::TwoCurves:
            return curveMax.Evaluate(t) * curveMultiplier;
    }
    return 0.0f;
}

MinMaxCurve MinMaxCurve::Read(const JsonReader& owner, const std::string& key) {
    JsonReader r = owner.Object(key);
    MinMaxCurve c;
    // The result is cast straight to the enum, so the order of these names matters.
    c.mode = MinMaxCurveMode(ReadEnum(r, "mode", {"Constant", "Curve", "TwoCurves", "TwoConstants"}));
    c.curveMultiplier = r.Float("curveMultiplier", 1.0f);
    if (r.Has("curveMin")) c.curveMin = AnimationCurve::Read(r, "curveMin");
    if (r.Has("curveMax")) c.curveMax = AnimationCurve::Read(r, "curveMax");
    c.constantMin = r.Float("constantMin", 0.0f);
    c.constantMax = r.Float("constantMax", 0.0f);
    // Empty() covers both an absent curveMax and an empty key list. curveMin stays optional, since
    // Evaluate doesn't read it.
    if ((c.mode == MinMaxCurveMode::Curve || c.mode == MinMaxCurveMode::TwoCurves) && c.curveMax.Empty())
        r.Fail("curveMax", "missing member \"curveMax\" (needed by the curve modes)");
    return c;
}

}  // namespace engine
