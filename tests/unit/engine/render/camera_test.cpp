/*
 * Checks how a camera turns its orthographic size and the screen's shape into a world view, how
 * pixels and world points map to one another, which camera counts as the main one, and how its
 * fields are read from a template. The view tests work without a render system by passing the
 * screen size in; one of them adds the system to show that it then supplies the size.
 */
#include <gtest/gtest.h>

#include "tests/unit/engine/render/RenderTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using namespace render_test;

namespace {

Camera* MakeCamera(World& w, Vec2 pos, float size, const std::string& name = "Cam") {
    auto* o = w.CreateObject(name);
    o->SetPosition(pos);
    auto* c = o->AddComponent<Camera>();
    c->SetOrthographicSize(size);
    return c;
}

void ExpectVec(Vec2 got, Vec2 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

}  // namespace

TEST(CameraView, ViewSizeFollowsScreenAspect) {
    World w;
    Camera* cam = MakeCamera(w, {0, 0}, 8.0f);
    struct Case {
        Vec2 screen;
        Vec2 view;
    };
    // The size is half the view's height, so 8 gives 16 units from bottom to top on each of these
    // screens. The width follows the aspect: 540 / 960 × 16 = 9, and 1920 / 1080 × 16 is about
    // 28.4.
    const Case cases[] = {
        {{540, 960}, {9, 16}},
        {{1080, 1920}, {9, 16}},
        {{960, 960}, {16, 16}},
        {{1920, 1080}, {16.0f * 16.0f / 9.0f, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        ExpectVec(cam->ViewSize(c.screen), c.view);
    }
}

TEST(CameraView, CentreAndCornersMapToTheViewEdges) {
    World w;
    const Vec2 at{2.0f, -3.0f};
    Camera* cam = MakeCamera(w, at, 8.0f);
    const Vec2 screen{540, 960};
    struct Case {
        Vec2 pixel;
        Vec2 offset;  // from the camera position
    };
    // With 960 pixels for 16 units, one unit is 60 pixels. Pixel y runs down and world y runs up,
    // so pixel (330, 420), which is 60 right of the middle and 60 above it, is the offset (1, 1).
    const Case cases[] = {
        {{270, 480}, {0, 0}},    {{0, 0}, {-4.5f, 8}},     {{540, 0}, {4.5f, 8}},
        {{0, 960}, {-4.5f, -8}}, {{540, 960}, {4.5f, -8}}, {{330, 420}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixel.x << "," << c.pixel.y);
        ExpectVec(cam->ScreenToWorld(c.pixel, screen), at + c.offset);
        // The tolerance is looser here because the result is in pixels, in the hundreds, where
        // float steps are coarser.
        ExpectVec(cam->WorldToScreen(at + c.offset, screen), c.pixel, 1e-3f);
    }
    // The rectangle starts at its lowest corner: (2 - 4.5, -3 - 8) = (-2.5, -11).
    Rect view = cam->WorldViewRect(screen);
    EXPECT_FLOAT_EQ(view.x, at.x - 4.5f);
    EXPECT_FLOAT_EQ(view.y, at.y - 8.0f);
    EXPECT_FLOAT_EQ(view.w, 9.0f);
    EXPECT_FLOAT_EQ(view.h, 16.0f);
}

TEST(CameraView, ScreenSizeComesFromTheRenderSystem) {
    World w;
    Camera* cam = MakeCamera(w, {0, 0}, 8.0f);
    // No render system: the portrait reference size.
    ExpectVec(cam->ScreenSize(), {540, 960});
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot("."));
    RenderConfig cfg;
    cfg.width = 1080;
    cfg.height = 1920;
    rs->Init(cfg);
    // The same camera, made before the system existed, now answers with the configured size, so
    // the size is looked up when asked for and not fixed at creation.
    ExpectVec(cam->ScreenSize(), {1080, 1920});
    ExpectVec(cam->ViewSize(), {9, 16});
    ExpectVec(cam->ScreenToWorld({1080, 0}), {4.5f, 8});
}

TEST(CameraView, RejectsANonPositiveSize) {
    LogCatcher logs;
    World w;
    Camera* cam = MakeCamera(w, {0, 0}, 8.0f);
    // A refused size leaves the last good one, 8, in place and logs one warning per call.
    cam->SetOrthographicSize(0.0f);
    cam->SetOrthographicSize(-1.0f);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 8.0f);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "orthographic size"), 2);
}

TEST(CameraMain, PrefersTheTaggedActiveCamera) {
    World w;
    EXPECT_EQ(Camera::Main(w), nullptr);
    Camera* a = MakeCamera(w, {0, 0}, 5, "A");
    Camera* b = MakeCamera(w, {0, 0}, 5, "B");
    EXPECT_EQ(Camera::Main(w), a);  // first one without any tag
    b->Owner().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(w), b);
    // The tag does not help a disabled camera: the choice falls back to the untagged A. With A's
    // object inactive too, none is left and the answer is null.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(w), a);
    a->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(w), nullptr);
}

TEST(CameraTemplate, ReadsFieldsAndRejectsBadSize) {
    TempAssets assets;
    assets.Write("templates/cam.json",
                 R"({"name":"Main Camera","tag":"MainCamera","transform":{"position":[1,2]},
                     "components":[{"type":"Camera","orthographicSize":8,"backgroundColor":"#102030FF"}]})");
    assets.Write("templates/bad.json",
                 R"({"name":"Bad","components":[{"type":"Camera","orthographicSize":0}]})");
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    EXPECT_TRUE(registry.Has("Camera"));
    EXPECT_TRUE(registry.Has("SpriteRenderer"));
    World w;
    auto* lib = w.AddSubsystem<TemplateLibrary>(AssetRoot(assets.dir), &registry);
    SceneObject* o = lib->Instantiate("templates/cam.json");
    Camera* cam = Camera::Main(w);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(&cam->Owner(), o);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 8.0f);
    EXPECT_EQ(cam->BackgroundColor().ToHex(), "#102030FF");
    try {
        // Validate reports a bad template by throwing, so FAIL is reached only if the zero was
        // accepted. The error's path leads to the field itself, with components counted from 0.
        lib->Validate("templates/bad.json");
        FAIL() << "a zero orthographic size was accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/components/0/orthographicSize");
    }
}
