// The particle effect: bursts, continuous emission, lifetime, fading, the end of a run and its
// template fields.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/render/Particles.h"
#include "tests/unit/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// With a duration of 0, the run is a single burst. Lifetimes of 0.2 to 0.3 s are 12 to 18 frames
// at 60 a second, and the frame counts in the tests below are chosen around them. Tests may still
// change the fields on the result, as emission waits for the first frame.
ParticleSystem* MakeSystem(World& world, const std::string& name = "fx") {
    SceneObject* o = world.CreateObject(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.0f;
    ps->burstCount = 10;
    ps->lifetime = {0.2f, 0.3f};
    ps->speed = {1.0f, 2.0f};
    return ps;
}

TEST(ParticleSystem, ABurstEmitsBeforeTheFirstFrameAndTheEffectEndsItself) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    // Watches the object, as ps itself is left dangling once the effect destroys its owner.
    Ref<SceneObject> obj(&ps->Owner());
    EXPECT_EQ(ps->ParticleCount(), 0u) << "nothing before its first frame, so its colour can still be set";
    ps->startColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    world.StepFrames(1);
    ASSERT_EQ(ps->ParticleCount(), 10u);
    for (const auto& p : ps->Particles()) {
        EXPECT_EQ(p.color, ps->startColor);
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.3f);
        const float speed = p.velocity.Length();
        // The speed is drawn from its range and then given a direction, so rounding can carry the
        // length slightly past either bound.
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 2.0f + 1e-4f);
    }
    // 0.3 s at most: all gone after 20 frames, and with them the object.
    world.StepFrames(20);
    EXPECT_FALSE(obj);
}

TEST(ParticleSystem, ParticlesFlyAndFallWithTheirGravity) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->burstCount = 1;
    ps->speed = {0.0f, 0.0f};
    ps->gravity = {0.0f, -10.0f};
    // Long enough that the particle is still there after the extra half second simulated below.
    ps->lifetime = {10.0f, 10.0f};
    ps->Owner().SetPosition({2.0f, 3.0f});
    world.StepFrames(1);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    // A copy, since Simulate is expected to change the particle in its place and a reference would
    // show the new values.
    const auto before = ps->Particles()[0];
    ps->Simulate(0.5f);
    const auto& p = ps->Particles()[0];
    // Gravity changes the velocity first, by -10 × 0.5 = -5, and the position then moves by the
    // new velocity. Swapping the two steps would move the particle by the old velocity and fail
    // the next check.
    EXPECT_FLOAT_EQ(p.velocity.y, before.velocity.y - 5.0f);
    EXPECT_FLOAT_EQ(p.position.y, before.position.y + p.velocity.y * 0.5f);
    EXPECT_FLOAT_EQ(p.position.x, 2.0f);
}

TEST(ParticleSystem, ALoopingSystemKeepsEmittingUntilStopped) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->loop = true;
    // The 60 frames below are one second, twice this duration, so emission must carry on past the
    // end of a round.
    ps->duration = 0.5f;
    ps->burstCount = 0;
    ps->rateOverTime = 60.0f;
    Ref<SceneObject> obj(&ps->Owner());
    world.StepFrames(60);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(ps->IsEmitting());
    // About 0.3 s worth of particles alive at 60 per second.
    EXPECT_GE(ps->ParticleCount(), 10u);
    EXPECT_LE(ps->ParticleCount(), 20u);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    // Stop ends the emission but lets living particles finish. Half a second outlasts the longest
    // lifetime of 0.3 s.
    world.StepFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_TRUE(obj) << "a looping effect is stopped by its owner, not destroyed";
}

TEST(ParticleSystem, EmissionKeepsWithinMaxParticlesAndTheShapeRadius) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->burstCount = 500;
    // The burst asks for 500, and the limit cuts it to 50 rather than refusing it.
    ps->maxParticles = 50;
    ps->shapeRadius = 0.5f;
    // Without speed the particles stay where they were emitted, so their positions still show the
    // shape after the frame. The object was not moved, so a position's length is its distance from
    // the emitter.
    ps->speed = {0.0f, 0.0f};
    ps->Owner().SetLocalScale({2.0f, 2.0f});
    world.StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 50u);
    for (const auto& p : ps->Particles()) EXPECT_LE(p.position.Length(), 1.0f + 1e-4f) << "radius × scale 2";
}

TEST(ParticleSystem, RestartBeginsAgainAndPlayOnAwakeOffWaits) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->playOnAwake = false;
    // Keeps the object after the run, so that it can be restarted and asked about afterwards.
    ps->destroyOnEnd = false;
    Ref<SceneObject> obj(&ps->Owner());
    world.StepFrames(2);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
    // Restart emits the burst at once, without waiting for a frame.
    ps->Restart();
    EXPECT_EQ(ps->ParticleCount(), 10u);
    // Five frames are fewer than the shortest lifetime of 12, so the first burst is still alive
    // here. A count of 10 and ages of 0 after the second Restart show that old particles are
    // cleared and not added to.
    world.StepFrames(5);
    ps->Restart();
    EXPECT_EQ(ps->ParticleCount(), 10u);
    for (const auto& p : ps->Particles()) EXPECT_FLOAT_EQ(p.age, 0.0f);
    world.StepFrames(30);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(obj);
}

TEST(ParticleSystem, PausedGameTimeFreezesItUnlessItRunsOnRealTime) {
    World world;
    ParticleSystem* game = MakeSystem(world, "game");
    ParticleSystem* real = MakeSystem(world, "real");
    real->unscaledTime = true;
    // The first frame emits the bursts; before it there is no particle to take an age from.
    world.StepFrames(1);
    const float gameAge = game->Particles()[0].age, realAge = real->Particles()[0].age;
    world.SetTimeScale(0.0f);
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(game->Particles()[0].age, gameAge);
    // Three frames add 0.05 s although the time scale is 0. Even so the particles are far from
    // their shortest lifetime of 0.2 s, so index 0 still means the same one.
    EXPECT_NEAR(real->Particles()[0].age, realAge + 3.0f / 60.0f, 1e-5f);
}

TEST(ParticleSystem, DrawsHeadlessAsDiscsOrSprites) {
    render_test::TempAssets assets;
    assets.Write("sprites/dot.svg", render_test::SolidSvg("#ff0000", 16, 16));
    World world;
    auto* render = world.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
    RenderConfig rc;
    rc.backend = RenderBackend::Headless;
    rc.width = 540;
    rc.height = 960;
    render->Init(rc);
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>()->SetOrthographicSize(8.0f);
    // This one has no sprite and is drawn as discs, while the next uses the SVG, so one frame goes
    // through both ways of drawing. The 5 s lifetimes keep the particles alive until the
    // screenshot.
    ParticleSystem* disc = MakeSystem(world, "disc");
    disc->lifetime = {5.0f, 5.0f};
    disc->startSize = {0.5f, 0.5f};
    disc->speed = {0.0f, 0.0f};
    ParticleSystem* dots = MakeSystem(world, "dots");
    dots->lifetime = {5.0f, 5.0f};
    dots->sprite = "sprites/dot.svg";
    world.StepFrames(1);
    const std::string shot = (assets.dir / "shot.png").string();
    // Screenshot returns an error text, so an empty result means success.
    EXPECT_FALSE(render->Screenshot(shot).has_value());
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ParticleSystem, TemplateFieldsAndTheirErrors) {
    render_test::TempAssets assets;
    assets.Write("templates/fx.json", R"({"name": "fx", "components": [{"type": "ParticleSystem",
        "loop": true, "duration": 2, "burstCount": 3, "rateOverTime": 5, "lifetime": [0.5, 1],
        "speed": 2, "direction": 45, "spread": 10, "rotateWithObject": false, "shapeRadius": 0.25,
        "gravity": [0, 4], "startSize": [0.1, 0.3], "endSize": 0.5, "startColor": "#FF000080",
        "endAlpha": 0.5, "sortingLayer": "Effects", "order": 3, "unscaledTime": true, "destroyOnEnd": false}]})");
    // The library is given the registry's address. Locals are destroyed in reverse order, so
    // declaring the registry before the world keeps it alive for as long as the library.
    ComponentRegistry registry;
    RegisterParticleComponents(registry);
    World world;
    auto* lib = world.AddSubsystem<TemplateLibrary>(AssetRoot(assets.dir), &registry);
    SceneObject* o = lib->Instantiate("templates/fx.json");
    auto* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->loop);
    EXPECT_EQ(ps->burstCount, 3);
    // A range field takes a pair or a single number; the single 2 sets both ends, so the speed
    // does not vary.
    EXPECT_FLOAT_EQ(ps->speed.min, 2.0f);
    EXPECT_FLOAT_EQ(ps->speed.max, 2.0f);
    EXPECT_FLOAT_EQ(ps->lifetime.max, 1.0f);
    EXPECT_FALSE(ps->rotateWithObject);
    EXPECT_FLOAT_EQ(ps->startColor.a, 128.0f / 255.0f);
    EXPECT_EQ(ps->SortingLayer(), "Effects");
    EXPECT_EQ(ps->Order(), 3);
    EXPECT_TRUE(ps->unscaledTime);
    EXPECT_FALSE(ps->destroyOnEnd);

    // Each entry breaks one rule: a lifetime of zero, a range with its ends swapped, a negative
    // count, text in place of a number, and a sprite file that does not exist.
    const char* bad[] = {
        R"({"type": "ParticleSystem", "lifetime": 0})",
        R"({"type": "ParticleSystem", "speed": [3, 1]})",
        R"({"type": "ParticleSystem", "burstCount": -1})",
        R"({"type": "ParticleSystem", "startSize": "big"})",
        R"({"type": "ParticleSystem", "sprite": "sprites/none.svg"})",
    };
    for (int i = 0; i < int(std::size(bad)); ++i) {
        const std::string rel = "templates/bad" + std::to_string(i) + ".json";
        // Wraps the component in a whole template under a file name of its own, so that the loop
        // validates the text just written.
        assets.Write(rel, std::string(R"({"name": "bad", "components": [)") + bad[i] + "]}");
        EXPECT_THROW(lib->Validate(rel), AssetError) << bad[i];
    }
}

}  // namespace
