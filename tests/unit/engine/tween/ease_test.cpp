/*
 * Calls the easing functions directly, with no world and no running tween. The curves are checked
 * at their ends, at points worked out from their formulas and where they leave the range 0 to 1.
 * Then comes the lookup by name in both directions, and last the reading of eases and loop types
 * from JSON, with a fallback for a missing key and an error that carries the file and path.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Json.h"
#include "engine/tween/Ease.h"

using namespace engine;

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (size_t i = 0; i < EaseNames().size(); ++i) {
        Ease e = Ease(i);
        // Compared without tolerance: InExpo follows 2^(10(t - 1)), which at t = 0 would give
        // about 0.001 rather than 0.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
    }
}

TEST(TweenEase, CurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // InOutQuad at 0.25 is 2 * 0.25² = 0.125. OutBounce at 1 / 2.75 is the end of its first arc,
    // where 7.5625 t² = 1.
    for (Case c :
         {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InCubic, 0.5f, 0.125f},
          Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4)},
          Case{Ease::OutCirc, 0.5f, std::sqrt(0.75f)}, Case{Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
          Case{Ease::OutBounce, 1.0f / 2.75f, 1.0f}}) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease);
    }
    // Back overshoots past the end before settling; InBack dips below the start first.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
}

TEST(TweenEase, LookupByName) {
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("Linear"), Ease::Linear);
    EXPECT_EQ(ParseEase("InOutBounce"), Ease::InOutBounce);
    for (size_t i = 0; i < EaseNames().size(); ++i) EXPECT_EQ(ParseEase(EaseName(Ease(i))), Ease(i));
    EXPECT_FALSE(TryParseEase("outback"));  // names are exact
    try {
        ParseEase("OutBak");
        FAIL() << "expected an error";
    } catch (const UnknownEaseError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("\"OutBak\""), std::string::npos) << m;
        EXPECT_NE(m.find("OutBack"), std::string::npos) << m;  // lists what would have been accepted
    }
}

TEST(TweenEase, ReadFromAuthoredDataByNameOrNumber) {
    Json j = Json::parse(R"({"byName": "InCirc", "byNumber": 27, "loop": "Yoyo", "bad": "Springy"})");
    JsonReader r(j, "settings/test.json");
    EXPECT_EQ(ReadEase(r, "byName", Ease::Linear), Ease::InCirc);
    // Pins the number 27 to OutBack, so renumbering the eases would change what stored data means.
    EXPECT_EQ(ReadEase(r, "byNumber", Ease::Linear), Ease::OutBack);
    EXPECT_EQ(ReadEase(r, "absent", Ease::OutQuad), Ease::OutQuad);
    EXPECT_EQ(ReadLoopType(r, "loop", LoopType::Restart), LoopType::Yoyo);
    try {
        ReadEase(r, "bad", Ease::Linear);
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), "settings/test.json");
        EXPECT_EQ(e.JsonPath(), "/bad");
        EXPECT_NE(std::string(e.what()).find("Springy"), std::string::npos);
    }
}
