// Keyboard focus: where the arrows and Tab take it, what a pop-up hides, what a press reaches.
#include "engine/ui/FocusNavigator.h"

#include "tests/unit/engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using Dir = FocusNavigator::Direction;

// A menu of one big button under a row of three and one more above them (reference units: one is half
// a pixel of the 540 × 960 viewport, y up), and a pop-up canvas over it that starts hidden.
class Focus : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        nav = world.AddSubsystem<FocusNavigator>();
        auto* menu = MakeCanvas("Menu");
        start = MakeButton("Start", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {600, 200}});
        a = MakeButton("A", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 200}, {200, 150}});
        b = MakeButton("B", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {200, 150}});
        c = MakeButton("C", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {200, 150}});
        d = MakeButton("D", menu, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 500}, {200, 150}});
        popup = MakeCanvas("Popup");
        popup->GetComponent<Canvas>()->SetSortingOrder(10);
        backdrop = MakeButton("BtnBG", popup, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        ok = MakeButton("BtnOK", popup, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
        popup->SetActive(false);
    }
    FocusNavigator* nav = nullptr;
    Button *start = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    SceneObject* popup = nullptr;
    Button *backdrop = nullptr, *ok = nullptr;
};

TEST_F(Focus, TheFirstKeyLandsOnTheMainButtonAndArrowsGoToTheNearestAhead) {
    EXPECT_EQ(nav->Focused(), nullptr);
    ASSERT_TRUE(nav->Move(Dir::Down));
    EXPECT_EQ(nav->Focused(), start) << "the largest button is the screen's main one";
    struct Step {
        Dir dir;
        Button* to;
        bool moved;
    };
    const std::vector<Step> steps = {
        {Dir::Up, b, true},      // straight above beats the nearer ones to the side
        {Dir::Left, a, true},    {Dir::Right, b, true}, {Dir::Right, c, true},
        {Dir::Right, c, false},  // nothing further right: the focus stays
        {Dir::Up, d, true},      {Dir::Down, b, true},  {Dir::Down, start, true},
        {Dir::Down, start, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(nav->Move(steps[i].dir), steps[i].moved);
        EXPECT_EQ(nav->Focused(), steps[i].to);
    }
}

TEST_F(Focus, TabGoesInReadingOrderRoundTheEndAndBack) {
    nav->Focus(d);
    std::vector<Button*> seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(nav->Step(false));
        seen.push_back(dynamic_cast<Button*>(nav->Focused()));
    }
    EXPECT_EQ(seen, (std::vector<Button*>{a, b, c, start, d}));
    ASSERT_TRUE(nav->Step(true));
    EXPECT_EQ(nav->Focused(), start);
}

TEST_F(Focus, APopUpHidesTheScreenUnderItAndItsBackdropIsPressedOnlyAlone) {
    int okPressed = 0, backdropPressed = 0, startPressed = 0;
    ok->onClick.Add(Event<>::Handler([&] { ++okPressed; }));
    backdrop->onClick.Add(Event<>::Handler([&] { ++backdropPressed; }));
    start->onClick.Add(Event<>::Handler([&] { ++startPressed; }));
    nav->Focus(start);
    popup->SetActive(true);
    EXPECT_EQ(nav->Reachable(), (std::vector<Selectable*>{ok, backdrop}));
    EXPECT_EQ(nav->Focused(), nullptr) << "the button under the pop-up cannot be reached";
    ASSERT_TRUE(nav->Press());
    EXPECT_EQ(okPressed, 1);
    EXPECT_EQ(startPressed, 0);
    EXPECT_FALSE(nav->Move(Dir::Up)) << "the backdrop is not a place to move to";
    ok->Owner().SetActive(false);
    ASSERT_TRUE(nav->Press());
    EXPECT_EQ(backdropPressed, 1);
    popup->SetActive(false);
    EXPECT_EQ(nav->Reachable().size(), 5u);
}

TEST_F(Focus, ThePreferredButtonTakesTheFocusWhenItChangesAndLockedButtonsStayReachable) {
    c->SetInteractable(false);  // a locked level: reachable, so that its tap says why
    Selectable* preferred = c;
    nav->SetPreferred([&] { return preferred; });
    nav->SetVisible(true);
    nav->Focus(start);
    world.Frame(World::kManualFrame);
    EXPECT_EQ(nav->Focused(), c);
    nav->Focus(a);  // the player moves on: the same preference does not pull the focus back
    world.Frame(World::kManualFrame);
    EXPECT_EQ(nav->Focused(), a);
    preferred = d;
    world.Frame(World::kManualFrame);
    EXPECT_EQ(nav->Focused(), d);
    // The focused control's screen goes: the focus is placed again.
    preferred = nullptr;
    d->Owner().SetActive(false);
    world.Frame(World::kManualFrame);
    EXPECT_EQ(nav->Focused(), start);
}

}  // namespace
}  // namespace ui_test
