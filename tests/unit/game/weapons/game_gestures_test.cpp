/*
 * Follows a drag from raw pointer events to the weapon. Pointer events are given to Input,
 * StepFrames lets the recogniser turn them into gesture states, and the forward callback notes
 * each state before passing it to ForwardGestureToSkills, which drives a real SkillManager that
 * has only the swipe. Tests can thus compare the order of the states with what happened to the
 * swipe. Results are to be read after the StepFrames that follows the input.
 */
#include "game/weapons/GameGestures.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/SkillManager.h"
#include "game/weapons/SwipeSkill.h"
#include "tests/unit/game/data/ProfileTestSupport.h"
#include "tests/unit/game/weapons/WeaponTestSupport.h"

namespace {

using engine::GestureState;
using engine::Input;
using engine::Vec2;

class GameGesturesTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    void SetUp() override {
        input = world.AddSubsystem<Input>();
        auto* cam = world.CreateObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8.0f);  // 540 × 960 px without a render system: 60 px a unit
        gestures = world.CreateObject("GameMain")->AddComponent<pellorin::GameGestures>();
        // The manager is looked up when a gesture arrives, not here, so it may be built further
        // down as long as that happens before the first frame.
        gestures->forward = [this](engine::ScreenTransformGesture& g) {
            states.push_back(g.State());
            pellorin::ForwardGestureToSkills(g, camera, *skills);
        };
        auto store = std::make_shared<pellorin::GoldStoreSetting>();
        // One product is enough: the swipe, at index 0, is the only weapon in these settings.
        store->skills.resize(1);
        goldStore = std::make_unique<pellorin::GoldStore>(store);
        user = pellorin::UserData::InitUserData(prefs, profile_test::Settings());
        game.weapons = {weapons_test::SwipeSetting()};
        skills = std::make_unique<pellorin::SkillManager>(
            world, *goldStore, [this]() -> pellorin::UserData& { return *user; }, game);
    }
    // The manager goes first, while the world, the gold store, the user and the settings it was
    // built on still exist.
    void TearDown() override { skills.reset(); }

    std::vector<GestureState> states;
    engine::World world;
    Input* input = nullptr;
    engine::Camera* camera = nullptr;
    pellorin::GameGestures* gestures = nullptr;
    pellorin::GameSetting game;
    std::unique_ptr<pellorin::GoldStore> goldStore;
    std::shared_ptr<pellorin::UserData> user;
    std::unique_ptr<pellorin::SkillManager> skills;
};

TEST_F(GameGesturesTest, AddsItsOwnRecogniserWhenTheSceneGaveNone) {
    ASSERT_TRUE(gestures->screenGesture);
    EXPECT_EQ(&gestures->screenGesture->Owner(), &gestures->Owner());
}

TEST_F(GameGesturesTest, ScreenPointsBecomeWorldPointsThroughTheCamera) {
    // The camera is moved off the origin so that a conversion ignoring its position would fail.
    camera->Owner().SetPosition({1.0f, -2.0f});
    input->PointerDown(Input::kMousePointer, {270, 480});  // the viewport's centre
    // Screen y grows downwards and world y upwards, so 420 is above 480. With 60 px a unit the
    // point moves by (1, 1), from the camera's (1, -2) to (2, -1).
    input->PointerMove(Input::kMousePointer, {330, 420});  // one unit right, one up
    world.StepFrames(1);
    auto p = pellorin::GestureToWorld(*gestures->screenGesture, *camera);
    EXPECT_NEAR(p.previous.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.previous.y, -2.0f, 1e-4f);
    EXPECT_NEAR(p.current.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.current.y, -1.0f, 1e-4f);
    EXPECT_EQ(p.current.z, 0.0f);
}

TEST_F(GameGesturesTest, ADragGivesOneWeaponUpdatePerMovementThenOneReset) {
    input->PointerDown(Input::kMousePointer, {270, 480});
    input->PointerMove(Input::kMousePointer, {300, 480});
    world.StepFrames(1);
    auto* swipe = dynamic_cast<pellorin::SwipeSkill*>(skills->curSkill.Get());
    ASSERT_NE(swipe, nullptr);
    EXPECT_NEAR(swipe->edgePath.front().x, 0.0f, 1e-4f);  // made at the previous point
    EXPECT_NEAR(swipe->edgePath.back().x, 0.5f, 1e-4f);
    // Three events are queued for a single frame. They must not be merged: each movement gives its
    // own Changed, and the lift comes last.
    input->PointerMove(Input::kMousePointer, {330, 480});
    input->PointerMove(Input::kMousePointer, {360, 480});
    input->PointerUp(Input::kMousePointer, {360, 480});
    world.StepFrames(1);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Changed, GestureState::Changed,
                                                 GestureState::Changed, GestureState::Ended}));
    // The points lie at x = 0, 0.5, 1 and 1.5: the one it was made at and one for each of the
    // three movements. The pointer can still be read here because a released swipe is let go by
    // the manager, not destroyed at once.
    EXPECT_EQ(swipe->edgePath.size(), 4u);
    EXPECT_FALSE(skills->curSkill);  // released
}

TEST_F(GameGesturesTest, APressWithoutMovementOnlyResets) {
    input->PointerDown(Input::kMousePointer, {100, 100});
    input->PointerUp(Input::kMousePointer, {100, 100});
    world.StepFrames(1);
    // No Changed is heard, so the manager is never asked to make a swipe; the reset has to cope
    // with there being none.
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Ended});
    EXPECT_FALSE(skills->curSkill);
}

TEST_F(GameGesturesTest, ALostDragReleasesTheSwipeLikeALift) {
    input->PointerDown(Input::kMousePointer, {100, 100});
    input->PointerMove(Input::kMousePointer, {140, 100});
    world.StepFrames(1);
    ASSERT_TRUE(skills->curSkill);
    // A cancel comes without a lift position, yet the manager must let go of the swipe all the
    // same, or the next drag would go on with the old one.
    input->PointerCancel(Input::kMousePointer);
    world.StepFrames(1);
    EXPECT_FALSE(skills->curSkill);
}

TEST_F(GameGesturesTest, ADisabledForwarderHearsNothing) {
    gestures->SetEnabled(false);
    input->PointerDown(Input::kMousePointer, {100, 100});
    input->PointerMove(Input::kMousePointer, {140, 100});
    world.StepFrames(1);
    EXPECT_TRUE(states.empty());
    gestures->SetEnabled(true);
    // The pointer has been down since before the forwarder was enabled. This movement is the only
    // one heard: the one made while it was disabled is not delivered late.
    input->PointerMove(Input::kMousePointer, {180, 100});
    world.StepFrames(1);
    EXPECT_EQ(states.size(), 1u);
}

}  // namespace
