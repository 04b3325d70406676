/*
 * Evaluates animation curves and the min/max wrapper around them at chosen times. The first test
 * builds its curves in code; the second reads them through a JsonReader from one literal document,
 * so parsing and evaluation are checked together. No file is opened: "levels.json" is only the
 * name handed to the reader.
 */
#include <gtest/gtest.h>

#include "engine/assets/Curve.h"

using namespace engine;

TEST(AnimationCurve, PassesThroughKeysHoldsEndsAndIsSmooth) {
    AnimationCurve c = AnimationCurve::Smooth({{0, 1}, {10, 0.5f}, {20, 0.25f}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(10), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(20), 0.25f);
    EXPECT_FLOAT_EQ(c.Evaluate(99), 0.25f);
    // Monotone data stays monotone and in range between the keys.
    float prev = c.Evaluate(0);
    // Steps of 0.5 are exact in binary, so t lands precisely on the key at 10 and the last pass
    // tests t = 20.
    for (float t = 0.5f; t <= 20; t += 0.5f) {
        float v = c.Evaluate(t);
        EXPECT_LE(v, prev + 1e-6f) << t;
        EXPECT_GE(v, 0.25f - 1e-6f);
        prev = v;
    }
    // Continuity across a key: both sides close to the key value.
    EXPECT_NEAR(c.Evaluate(9.999f), c.Evaluate(10.001f), 1e-3);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(1), 2);
}

TEST(MinMaxCurve, ModesAndDefault) {
    MinMaxCurve def;
    EXPECT_EQ(def.mode, MinMaxCurveMode::Constant);
    EXPECT_FLOAT_EQ(def.Evaluate(12), 0);

    Json j = Json::parse(R"({
      "a": {"mode": "Constant", "constantMin": 2, "constantMax": 3},
      "b": {"mode": "TwoConstants", "constantMin": 2, "constantMax": 5},
      "c": {"mode": "Curve", "curveMultiplier": 2, "curveMax": [[0, 1], [10, 0.5]]},
      "d": {"mode": 2, "curveMultiplier": 1, "curveMin": [[0, 9]], "curveMax": {"keys": [
            {"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
            {"time": 4, "value": 4, "inTangent": 1, "outTangent": 1}]}},
      "bad": {"mode": "Curve"},
      "badmode": {"mode": "Wavy"}
    })");
    JsonReader r(j, "levels.json");
    // Both constant modes evaluate to constantMax: 3 rather than 2 here, 5 rather than 2 below.
    EXPECT_FLOAT_EQ(MinMaxCurve::Read(r, "a").Evaluate(0), 3);
    EXPECT_FLOAT_EQ(MinMaxCurve::Read(r, "b").Evaluate(0), 5);
    // The multiplier scales the key values: 1 * 2 at time 0 and 0.5 * 2 at time 10.
    EXPECT_FLOAT_EQ(MinMaxCurve::Read(r, "c").Evaluate(0), 2);
    EXPECT_FLOAT_EQ(MinMaxCurve::Read(r, "c").Evaluate(10), 1);
    // Mode 2 is given as a number and evaluates curveMax. Tangents of 1 from (0, 0) to (4, 4) make
    // a straight line, hence 2 at time 2; curveMin would give 9.
    EXPECT_FLOAT_EQ(MinMaxCurve::Read(r, "d").Evaluate(2), 2);
    EXPECT_THROW(MinMaxCurve::Read(r, "bad"), AssetError);
    try {
        MinMaxCurve::Read(r, "badmode");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/badmode/mode");
    }
}
