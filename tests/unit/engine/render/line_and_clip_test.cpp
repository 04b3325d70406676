/*
 * Checks two things that change over a length or a time: the mesh a line renderer builds from its
 * points, width curve and colours, and the clips an animation samples onto an object and its
 * children. The mesh tests measure the vertices directly, without a renderer; the fixture at the
 * end draws a line headless and reads pixels back. Template data goes through the same readers the
 * components use, and a bad value must be reported with its place in the JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/unit/engine/render/RenderTestSupport.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The normal must have length 1, since distances are read straight from the products. For p = (1,
// 0) and normal (0, 1), vertices at (1, 0.1) and (1, -0.1) give 0.1 - (-0.1) = 0.2. If no vertex
// matches, the result is hugely negative, which fails the comparison.
float WidthAtPoint(const engine::LineRenderer::Mesh& m, Vec2 p, Vec2 normal) {
    // The two vertices of the mesh that lie on the normal through p: the line's width there.
    float lo = 1e9f, hi = -1e9f;
    for (auto& v : m.vertices) {
        Vec2 d = v.position - p;
        // The cross product is the offset along the line; more than a hair of it means the vertex
        // belongs to another point.
        float along = std::fabs(d.x * normal.y - d.y * normal.x);
        if (along > 1e-4f) continue;
        float s = engine::Vec2::Dot(d, normal);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return hi - lo;
}

TEST(LineRenderer, WidthFollowsTheCurveOverTheLinesLength) {
    engine::World world;
    auto* line = world.CreateObject("line")->AddComponent<engine::LineRenderer>();
    line->SetWidthCurve(engine::AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 0.5f));
    line->SetCapVertices(0);
    line->SetCornerVertices(0);
    // Uneven spacing: fractions go by length, not by point index.
    line->SetPositions({Vec3(0, 0, 0), Vec3(1, 0, -1), Vec3(4, 0, -1)});
    EXPECT_EQ(line->PositionCount(), 3);
    auto t = line->LengthFractions(line->WorldPoints());
    EXPECT_FLOAT_EQ(t[1], 0.25f);
    // The curve runs from 0.1 to 0.5, so a quarter of the way is 0.1 + 0.4 × 0.25 = 0.2.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.2f);
    auto mesh = line->BuildMesh();
    // Without caps or corner arcs there are two vertices a point, 3 × 2 = 6, and two triangles a
    // stretch, 2 × 2 × 3 = 12 indices.
    EXPECT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices.size(), 12u);
    EXPECT_NEAR(WidthAtPoint(mesh, {0, 0}, {0, 1}), 0.1f, 1e-5f);
    EXPECT_NEAR(WidthAtPoint(mesh, {1, 0}, {0, 1}), 0.2f, 1e-5f);
    EXPECT_NEAR(WidthAtPoint(mesh, {4, 0}, {0, 1}), 0.5f, 1e-5f);
    // The glow pass: wider and fainter.
    line->SetColors({1, 0, 0, 1}, {0, 0, 1, 0.5f});
    // The first argument multiplies the width and the second the alpha: 0.5 × 3 = 1.5 at the far
    // end, and 0.5 × 0.5 = 0.25. Vertices run from the line's start to its end, so front has the
    // start colour and back the end colour.
    auto glow = line->BuildMesh(3.0f, 0.5f);
    EXPECT_NEAR(WidthAtPoint(glow, {4, 0}, {0, 1}), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(glow.vertices.back().color.a, 0.25f);
    EXPECT_FLOAT_EQ(glow.vertices.front().color.r, 1.0f);
}

TEST(LineRenderer, RoundedEndsAndCornersAddVerticesAndShortLinesDrawNothing) {
    engine::World world;
    auto* line = world.CreateObject("line")->AddComponent<engine::LineRenderer>();
    line->SetCapVertices(2);
    line->SetCornerVertices(2);
    line->SetPositions({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0)});  // a right-angle turn
    auto mesh = line->BuildMesh();
    // ends: 2 + 1 centre + 2 each; the corner: mitre point + arc of 4.
    EXPECT_EQ(mesh.vertices.size(), 2u * 5u + 5u);
    // The three points are each about 0.71 from (0.5, 0.5), so the bound leaves under 0.6 for half
    // the width and the caps; a mitre shooting out at the corner would break it.
    for (auto& v : mesh.vertices) EXPECT_LE(engine::Vec2::Distance(v.position, {0.5f, 0.5f}), 1.3f);
    // The cast turns a negative index into a huge number, so this one comparison catches both ends
    // of the range.
    for (int i : mesh.indices) EXPECT_LT(size_t(i), mesh.vertices.size());
    // The points differ in depth alone, so the line has no length on the plane and no direction to
    // build a width across.
    line->SetPositions({Vec3(2, 2, 0), Vec3(2, 2, -1)});  // one place twice
    EXPECT_TRUE(line->BuildMesh().indices.empty());
}

TEST(LineRenderer, TemplateFieldsAreChecked) {
    engine::World world;
    engine::Json good =
        engine::Json::parse(R"({"positions": [[0, 0], [1, 2, -1]], "widthCurve": [[0, 0.2], [1, 0.4]],
        "startColor": "#FF000080", "glowAlpha": 0.5, "sortingLayer": "Top"})");
    auto* line = world.CreateObject("line")->AddComponent<engine::LineRenderer>();
    engine::AssetRoot assets(".");
    engine::TemplateContext ctx{assets};
    engine::LineRenderer::ReadFields(*line, engine::JsonReader(good, "swipe.json"), ctx);
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, -1));
    EXPECT_EQ(line->SortingLayer(), "Top");
    EXPECT_FLOAT_EQ(line->GlowAlpha(), 0.5f);
    // No endColor was given, so the end takes the start colour, alpha included.
    EXPECT_EQ(line->EndColor(), line->StartColor());
    engine::Json bad = engine::Json::parse(R"({"positions": [[0]]})");
    try {
        engine::LineRenderer::ReadFields(*line, engine::JsonReader(bad, "swipe.json"), ctx);
        FAIL() << "a one-number point was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/positions/0");
    }
}

// Over one second the child's alpha goes up to 1 and back while the object itself, named by the
// empty path, moves from x = 0 to 2. The scale track gives no interpolation, so reading must also
// accept a track without that field.
engine::AnimationClip FlashClip() {
    engine::Json j = engine::Json::parse(R"({"name": "CarLightFlash", "tracks": [
        {"path": "Light", "property": "color.a", "interpolation": "linear", "keys": [[0, 0], [0.5, 1], [1, 0]]},
        {"path": "", "property": "position.x", "interpolation": "linear", "keys": [[0, 0], [1, 2]]},
        {"path": "Light", "property": "scale", "keys": [[0, 1], [1, 1]]}]})");
    return engine::AnimationClip::Read(engine::JsonReader(j, "truck.json"));
}

TEST(AnimationClip, SamplesItsTracksOnTheObjectAndItsChildrenByPath) {
    engine::World world;
    auto* root = world.CreateObject("Truck");
    auto* sprite = world.CreateObject("Light", root)->AddComponent<engine::SpriteRenderer>();
    engine::AnimationClip clip = FlashClip();
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    struct Case {
        float time, alpha, x;
    };
    // At 0.25 s the alpha is halfway up its first stretch, 0.5, and x is 2 × 0.25 = 0.5. The 2 s
    // case lies past the end and holds the last keys rather than wrapping round.
    for (Case c : {Case{0.0f, 0.0f, 0.0f}, Case{0.25f, 0.5f, 0.5f}, Case{0.5f, 1.0f, 1.0f},
                   Case{0.75f, 0.5f, 1.5f}, Case{2.0f, 0.0f, 2.0f}}) {
        clip.Sample(*root, c.time);
        EXPECT_NEAR(sprite->GetColor().a, c.alpha, 1e-5f) << "at " << c.time;
        EXPECT_NEAR(root->LocalPosition().x, c.x, 1e-5f) << "at " << c.time;
    }
}

TEST(AnimationClip, PlayRestartsFromTheStartAndAnEffectCanEndItself) {
    engine::World world;
    auto* root = world.CreateObject("Truck");
    auto* sprite = world.CreateObject("Light", root)->AddComponent<engine::SpriteRenderer>();
    auto* anim = root->AddComponent<engine::Animation>();
    anim->AddClip(FlashClip());
    EXPECT_FALSE(anim->Play("Nothing"));
    ASSERT_TRUE(anim->Play("CarLightFlash"));
    world.StepFrames(30);  // 0.5 s
    // Near the peak the alpha changes by 2 a second, about 0.033 a frame, so the tolerance allows
    // for being one frame off.
    EXPECT_NEAR(sprite->GetColor().a, 1.0f, 0.05f);
    anim->Stop();
    ASSERT_TRUE(anim->Play("CarLightFlash"));  // again from its first frame
    // No frame has been stepped since Play, so Play itself must put the first keys on the sprite;
    // otherwise the old alpha of about 1 would still show.
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("CarLightFlash"));
    anim->destroyWhenDone = true;
    // The handle turns false when its object is destroyed, whereas the raw pointers root, anim and
    // sprite cannot tell and must not be used after that. One frame beyond the 60 of the clip is
    // enough to see its end.
    engine::Ref<engine::SceneObject> ref(root);
    world.StepFrames(61);
    EXPECT_FALSE(ref);
}

TEST(AnimationClip, BadClipDataNamesItsPlace) {
    engine::Json j =
        engine::Json::parse(R"({"name": "x", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})");
    try {
        engine::AnimationClip::Read(engine::JsonReader(j, "fx.json"));
        FAIL() << "an unknown property was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/tracks/0/property");
    }
}

}  // namespace

namespace {

class LineDrawTest : public render_test::HeadlessScene {};

// The line is 0.5 wide, so it reaches 0.25 to either side of y = 0; the glow is three times as
// wide and reaches 0.75. That places y = 0.6 in the glow alone and 1.2 outside both. x = 2.1 is
// past the last point at 2 but within the cap's radius of 0.25.
TEST_F(LineDrawTest, DrawsItsWidthInTheMaterialColourWithAFaintGlowAround) {
    auto* line = world.CreateObject("line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({Vec3(-2, 0, 0), Vec3(2, 0, 0)});
    line->SetWidthCurve(engine::AnimationCurve::Constant(0.5f));
    line->SetColors({1, 0, 0, 1}, {1, 0, 0, 1});
    line->SetGlow(3.0f, 0.5f);
    auto img = Frame();
    render_test::ExpectPixel(img, PxX(0.0f), PxY(0.0f), 255, 0, 0);       // on the line
    render_test::ExpectPixel(img, PxX(0.0f), PxY(0.6f), 128, 0, 128, 6);  // in the glow: half red over blue
    render_test::ExpectPixel(img, PxX(0.0f), PxY(1.2f), 0, 0, 255);       // outside both
    render_test::ExpectPixel(img, PxX(2.1f), PxY(0.0f), 255, 0, 0);       // the rounded end
}

}  // namespace
