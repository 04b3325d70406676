/*
 * Feeds pointer input to a World's Input subsystem and checks what a ScreenTransformGesture
 * reports. Pointer calls take effect when the next StepFrames runs, so each test queues input,
 * steps a frame and then looks at the results. The fixture subscribes to the gesture's four events
 * and records each one in a list, with the state and positions at that moment. The cases cover the
 * normal sequence, the movement threshold, presses taken by the UI, a second finger, cancelling,
 * and the conversion of SDL events to viewport positions.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/ScreenTransformGesture.h"

using namespace engine;

namespace {

// What a subscriber saw: event name, state at the time, current and previous position.
struct Seen {
    std::string event;
    GestureState state;
    Vec2 position;
    Vec2 previous;
    // Compares all four fields, the positions exactly, so whole event lists can be checked in one
    // expectation.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print readable values
// when a comparison fails. The state is cast because a scoped enum has no implicit conversion to a
// number.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.event << " state " << int(s.state) << " at (" << s.position.x << "," << s.position.y
              << ") from (" << s.previous.x << "," << s.previous.y << ")";
}

class GestureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = world.AddSubsystem<Input>();
        gesture = world.CreateObject("GameMain")->AddComponent<ScreenTransformGesture>();
        // Makes one handler for each event name. The handler copies the state and positions during
        // the call, because the gesture goes on to change them.
        auto record = [this](const char* name) {
            return [this, name](ScreenTransformGesture& g) {
                EXPECT_EQ(&g, gesture);
                seen.push_back({name, g.State(), g.ScreenPosition(), g.PreviousScreenPosition()});
            };
        };
        gesture->TransformStarted.Add(record("started"));
        gesture->Transformed.Add(record("moved"));
        gesture->TransformCompleted.Add(record("completed"));
        gesture->Cancelled.Add(record("cancelled"));
    }

    std::vector<Seen> seen;  // outlives the world
    World world;
    // Both pointers belong to the world; the fixture never deletes them.
    Input* input = nullptr;
    ScreenTransformGesture* gesture = nullptr;
};

}  // namespace

TEST_F(GestureTest, PressMoveReleaseGivesBeganChangedEndedWithPositions) {
    input->PointerDown(Input::kMousePointer, {100, 200});
    EXPECT_TRUE(seen.empty());  // nothing happens before the input phase
    world.StepFrames(1);
    // A press alone leaves the gesture undecided: it is tracked, but no event is raised until it
    // moves or ends.
    EXPECT_EQ(gesture->State(), GestureState::Possible);
    EXPECT_TRUE(seen.empty());
    input->PointerMove(Input::kMousePointer, {110, 200});
    input->PointerMove(Input::kMousePointer, {130, 180});
    world.StepFrames(1);
    input->PointerMove(Input::kMousePointer, {130, 180});  // no movement, no event
    input->PointerUp(Input::kMousePointer, {130, 180});
    world.StepFrames(1);
    // The first movement raises two events with the same positions, started and then moved. Each
    // further move is measured from the point before it. The repeated move and the release at
    // (130,180) change nothing, so completed still has (110,200) as its previous position.
    std::vector<Seen> expected{
        {"started", GestureState::Began, {110, 200}, {100, 200}},
        {"moved", GestureState::Changed, {110, 200}, {100, 200}},
        {"moved", GestureState::Changed, {130, 180}, {110, 200}},
        {"completed", GestureState::Ended, {130, 180}, {110, 200}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(gesture->State(), kGestureRecognized);
    // The final state can still be read after the frame of the release; it takes one more frame to
    // return to Idle.
    world.StepFrames(1);
    EXPECT_EQ(gesture->State(), GestureState::Idle);
}

TEST_F(GestureTest, PressWithoutMovementOnlyCompletes) {
    input->PointerDown(Input::kMousePointer, {5, 5});
    input->PointerUp(Input::kMousePointer, {5, 5});
    world.StepFrames(1);
    // Completed can come without started, so a subscriber must not rely on having seen the
    // beginning.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, "completed");
    EXPECT_EQ(seen[0].state, GestureState::Ended);
}

TEST_F(GestureTest, ReleaseAwayFromTheLastPointIsALastMovement) {
    input->PointerDown(1, {0, 0});
    // No PointerMove is sent. The release point differs from the press, and that alone brings
    // started and moved before completed.
    input->PointerUp(1, {0, 50});
    world.StepFrames(1);
    std::vector<std::string> names;
    for (auto& s : seen) names.push_back(s.event);
    EXPECT_EQ(names, (std::vector<std::string>{"started", "moved", "completed"}));
    EXPECT_EQ(seen.back().position, Vec2(0, 50));
}

TEST_F(GestureTest, PressTakenByTheUiNeverReachesTheGesture) {
    std::vector<PointerEvent::Kind> ui;
    // The UI takes presses in the top half of the screen.
    input->SetUiHandler([&](const PointerEvent& e) {
        ui.push_back(e.kind);
        // The answer to the press decides who owns the pointer until its release. The first press
        // at y 50 is taken, so the UI keeps getting the events at y 300, although the handler
        // returns false for them.
        return e.position.y < 100;
    });
    input->PointerDown(0, {50, 50});
    input->PointerMove(0, {50, 300});
    input->PointerUp(0, {50, 300});
    world.StepFrames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ui, (std::vector<PointerEvent::Kind>{PointerEvent::Kind::Down, PointerEvent::Kind::Move,
                                                   PointerEvent::Kind::Up}));
    // A press the UI declines becomes a gesture, and its moves no longer go to the UI.
    ui.clear();
    input->PointerDown(0, {50, 500});
    input->PointerMove(0, {60, 500});
    input->PointerUp(0, {60, 500});
    world.StepFrames(1);
    EXPECT_EQ(ui, (std::vector<PointerEvent::Kind>{PointerEvent::Kind::Down}));
    // Started, moved and completed, all for the pointer that the UI declined.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().event, "completed");
}

TEST_F(GestureTest, SecondFingerIsIgnored) {
    input->PointerDown(1, {10, 10});
    input->PointerDown(2, {500, 500});
    // Pointer 2 went down while pointer 1 was being tracked, so neither its moves nor its release
    // may show up in the events or end the gesture.
    input->PointerMove(2, {600, 600});
    input->PointerMove(1, {20, 10});
    input->PointerUp(2, {600, 600});
    world.StepFrames(1);
    std::vector<Seen> expected{{"started", GestureState::Began, {20, 10}, {10, 10}},
                               {"moved", GestureState::Changed, {20, 10}, {10, 10}}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(gesture->IsTracking());
    input->PointerUp(1, {20, 10});
    world.StepFrames(1);
    EXPECT_EQ(seen.back().event, "completed");
    // The ignored finger is still counted by Input, so both releases are needed to reach zero.
    EXPECT_EQ(input->PointersDown(), 0u);
}

TEST_F(GestureTest, MovementThresholdDelaysTheBeginning) {
    gesture->SetMinMovement(10);
    input->PointerDown(0, {0, 0});
    // 6 is below the threshold of 10, so the gesture stays undecided.
    input->PointerMove(0, {6, 0});
    world.StepFrames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(gesture->State(), GestureState::Possible);
    input->PointerMove(0, {12, 0});
    world.StepFrames(1);
    ASSERT_EQ(seen.size(), 2u);
    // The previous position is the press at (0,0), not the held-back point at (6,0), so the
    // distance covered below the threshold is not lost.
    EXPECT_EQ(seen[1], (Seen{"moved", GestureState::Changed, {12, 0}, {0, 0}}));
}

TEST_F(GestureTest, CancelOrDisableMidDragCancels) {
    input->PointerDown(0, {0, 0});
    input->PointerMove(0, {5, 0});
    world.StepFrames(1);
    // Like the pointer calls, this is followed by a frame before the result is checked.
    input->CancelAll();
    world.StepFrames(1);
    EXPECT_EQ(seen.back().event, "cancelled");
    EXPECT_EQ(seen.back().state, GestureState::Cancelled);
    EXPECT_FALSE(gesture->IsTracking());
    // A later release of the cancelled pointer means nothing.
    input->PointerUp(0, {5, 0});
    world.StepFrames(1);
    EXPECT_EQ(seen.back().event, "cancelled");

    seen.clear();
    input->PointerDown(0, {0, 0});
    input->PointerMove(0, {5, 0});
    world.StepFrames(1);
    // Disabling raises the cancel event within the call itself, which is why it is checked without
    // stepping a frame.
    gesture->SetEnabled(false);
    EXPECT_EQ(seen.back().event, "cancelled");
    // The gesture is disabled by now, so the rest of the drag must add no event after the cancel.
    input->PointerMove(0, {9, 0});
    input->PointerUp(0, {9, 0});
    world.StepFrames(1);
    EXPECT_EQ(seen.back().event, "cancelled");

    // Destroyed mid-drag: it goes quietly.
    gesture->SetEnabled(true);
    seen.clear();
    input->PointerDown(0, {0, 0});
    input->PointerMove(0, {5, 0});
    world.StepFrames(1);
    // Started and moved. The count must stay at 2, as destroying the object raises no cancelled
    // event.
    ASSERT_EQ(seen.size(), 2u);
    // The fixture's pointer dangles once the next frame ends, so only the recorded events are
    // looked at from here on.
    gesture->Owner().Destroy();
    world.StepFrames(1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GestureTest, SdlMouseAndFingerEventsAreMappedIntoTheViewport) {
    // The window shows the viewport at half size, 10 px from the left.
    auto toViewport = [](Vec2 w) { return Vec2{(w.x - 10) * 2, w.y * 2}; };
    // SDL gives finger positions as fractions of the window, so they need its size to become
    // pixels before toViewport applies; mouse positions are in window pixels already.
    const Vec2 windowSize{200, 400};
    std::vector<Seen> fromMouse;
    // Zeroed, so the fields not set below, such as the mouse id, have a defined value that differs
    // from SDL_TOUCH_MOUSEID.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = 30;
    EXPECT_TRUE(input->HandleSdlEvent(e, toViewport, windowSize));
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 25;
    m.motion.y = 30;
    EXPECT_TRUE(input->HandleSdlEvent(m, toViewport, windowSize));
    // Mouse events that SDL makes up from touches are left to the finger events.
    SDL_Event synthetic = m;
    synthetic.motion.which = SDL_TOUCH_MOUSEID;
    // A position far from the others, so that accepting this event would add another movement to
    // the recorded list.
    synthetic.motion.x = 199;
    EXPECT_FALSE(input->HandleSdlEvent(synthetic, toViewport, windowSize));
    // Copied from the press to keep the button and y. Its x equals that of the last motion, so the
    // release adds no movement and the total stays at 3.
    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 25;
    EXPECT_TRUE(input->HandleSdlEvent(up, toViewport, windowSize));
    world.StepFrames(1);
    ASSERT_EQ(seen.size(), 3u);
    // Window (20,30) maps to ((20-10)*2, 30*2) = (20,60), and x 25 maps to 30.
    EXPECT_EQ(seen[1], (Seen{"moved", GestureState::Changed, {30, 60}, {20, 60}}));

    seen.clear();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 3;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    EXPECT_TRUE(input->HandleSdlEvent(f, toViewport, windowSize));
    f.type = SDL_FINGERMOTION;
    f.tfinger.x = 0.75f;
    EXPECT_TRUE(input->HandleSdlEvent(f, toViewport, windowSize));
    // The position is left as it was, so the release only completes the gesture.
    f.type = SDL_FINGERUP;
    EXPECT_TRUE(input->HandleSdlEvent(f, toViewport, windowSize));
    world.StepFrames(1);
    ASSERT_EQ(seen.size(), 3u);
    // x 0.5 of 200 is 100 px, which maps to 180; 0.75 is 150 px, which maps to 280. y 0.25 of 400
    // is 100 px, which maps to 200.
    EXPECT_EQ(seen[1], (Seen{"moved", GestureState::Changed, {280, 200}, {180, 200}}));
    EXPECT_EQ(seen[2].event, "completed");
}
