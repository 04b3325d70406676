/*
 * Checks the one mask object that pop-ups share: where it sits, whether it is active, its colour
 * and whether it takes touches. Tests open and close panels through the UIManager, then read the
 * mask back from the canvas. The probe panels differ in form type and look, so each test picks the
 * pair that isolates one rule. The fixture builds a fresh world per test, so no mask state carries
 * over.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "tests/unit/game/ui/UiGameTestSupport.h"

namespace {

using namespace ui_game_test;
using pellorin::BasePanel;

class MaskTest : public UiGameFixture {
  protected:
    engine::UiImage* MaskImage() { return Mask()->GetComponent<engine::UiImage>(); }
    // The mask lies directly behind the panel, in the same layer.
    void ExpectRightBehind(BasePanel* panel) {
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Mask()->Parent(), panel->Owner().Parent());
        // With three children in the layer, the panel must be at index 2 and the mask at 1.
        EXPECT_EQ(Mask()->SiblingIndex() + 1, panel->Owner().SiblingIndex());
        EXPECT_EQ(panel->Owner().SiblingIndex(), int(panel->Owner().Parent()->ChildCount()) - 1);
    }
};

struct LookCase {
    const char* panel;
    bool shown;
    const char* color;  // "" for a hidden mask (colour untouched)
};

class MaskLookTable : public MaskTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MaskLookTable, EachLookShowsOrHidesTheMaskRightBehindThePopUp) {
    const LookCase& c = GetParam();
    BasePanel* panel = Mgr().OpenPanel(c.panel);
    // Position is checked before visibility, so it must hold for PP too, whose mask is hidden.
    ExpectRightBehind(panel);
    EXPECT_EQ(Mask()->ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(MaskImage()->GetColor().ToHex(), c.color);
    }
}

INSTANTIATE_TEST_SUITE_P(UIMaskMgr, MaskLookTable,
                         ::testing::Values(LookCase{"PL", true, "#00000000"},
                                           LookCase{"PM", true, "#00000080"},
                                           LookCase{"PW", true, "#000000C8"}, LookCase{"PP", false, ""}),
                         [](const auto& info) { return std::string(info.param.panel); });

TEST_F(MaskTest, ThePenetratingLookHidesAnEarlierMaskAndStillMovesIt) {
    Mgr().OpenPanel("PM");
    ASSERT_TRUE(Mask()->ActiveSelf());
    BasePanel* pp = Mgr().OpenPanel("PP");
    EXPECT_FALSE(Mask()->ActiveSelf());
    ExpectRightBehind(pp);
    EXPECT_EQ(MaskImage()->GetColor().ToHex(), "#00000080");  // left as it was
}

TEST_F(MaskTest, ClosingTheUpperOfTwoPopUpsLeavesNoMask) {
    Mgr().OpenPanel("PM");
    BasePanel* upper = Mgr().OpenPanel("PW");
    ExpectRightBehind(upper);
    Mgr().ClosePanel("PW");
    // The mask is not handed back to PM, although PM is still shown.
    EXPECT_FALSE(Mask()->ActiveSelf());
    EXPECT_TRUE(Mgr().IsShown("PM"));
    // Opening a pop-up again brings it back behind that one.
    BasePanel* lower = Mgr().OpenPanel("PM");
    EXPECT_TRUE(Mask()->ActiveSelf());
    ExpectRightBehind(lower);
}

TEST_F(MaskTest, ClosingAPopUpMovesTheCanvasFirstAndOpeningLast) {
    // A further root keeps first and last place distinct, so a canvas that never moves cannot pass
    // both checks.
    engine::SceneObject* other = world.CreateObject("OtherRoot");
    Mgr().OpenPanel("PM");
    auto roots = world.Roots();
    EXPECT_EQ(roots.back(), canvas);
    Mgr().ClosePanel("PM");
    EXPECT_EQ(world.Roots().front(), canvas);
    EXPECT_NE(other, nullptr);
}

TEST_F(MaskTest, NonPopUpPanelsLeaveTheMaskAlone) {
    Mgr().OpenPanel("PM");
    // N1 has form type Normal, so neither opening nor closing it may hide the mask or take it out
    // of the pop-up layer.
    Mgr().OpenPanel("N1");
    Mgr().ClosePanel("N1");
    EXPECT_TRUE(Mask()->ActiveSelf());
    EXPECT_EQ(Mask()->Parent(), Layer("_popup"));
}

TEST_F(MaskTest, TheMaskCatchesTouchesAroundADialog) {
    Mgr().OpenPanel("N1");
    Mgr().ShowDialog_2Btn("?", nullptr, nullptr);
    // No frame is stepped here, so layout runs by hand before the raycast.
    ui->Layout();
    // A corner of the screen, outside the dialog's frame.
    engine::UiGraphic* hit = ui->Raycast({10, 10});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->Owner(), Mask());
    Mgr().ClosePanel("ShowDialogPanel_2Btn");
    ui->Layout();
    // N1 is still open, but its template holds no graphic to hit.
    EXPECT_EQ(ui->Raycast({10, 10}), nullptr);
}

}  // namespace
