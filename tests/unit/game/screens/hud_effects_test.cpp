// The HUD's own effects: the score icon's zoom and the combo and perfect numbers it creates from
// the templates of its panel.
#include <gtest/gtest.h>

#include "game/features/MotionComponents.h"
#include "game/screens/hud/NumberEffects.h"
#include "game/services/TimerObj.h"
#include "tests/unit/game/screens/HudTestSupport.h"

namespace {

using hud_test::HudWorld;
using pellorin::GamePanel;
using pellorin::TimerObj;

// Reads the two shown digits out of the sprite names, taking the character five places from the
// end: "7" in a name ending in "7.png". A null effect, another effect type or a missing image
// gives "(none)". Names need at least five characters, otherwise the subtraction wraps and substr
// throws.
std::string Digits(pellorin::NumberVFX* vfx) {
    auto* fx = dynamic_cast<pellorin::NumberEffect*>(vfx);
    if (!fx || !fx->imgNum01 || !fx->imgNum02) return "(none)";
    auto digit = [](const std::string& s) { return s.substr(s.size() - 5, 1); };
    return digit(fx->imgNum01->Sprite()) + digit(fx->imgNum02->Sprite());
}

TEST(HudEffects, AScoreGainRestartsTheScoreIconZoomFromItsLargestSize) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(level_test::MakeLevel(1));
    ASSERT_NE(hud, nullptr);
    engine::SceneObject& icon = hud->ImageScore001->Owner();
    auto* zoom = icon.GetComponent<pellorin::AutoZoom>();
    ASSERT_NE(zoom, nullptr);
    h.Seconds(1.0f);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, zoom->min);
    hud->OnChange_GameScore(100, 100);
    h.Frames(1);
    // One frame after the gain the icon must still be clearly above its resting size, which shows
    // that the zoom started again.
    EXPECT_GT(icon.LocalScale().x, zoom->min + 0.1f);
    h.Seconds(1.0f);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, zoom->min);
}

TEST(HudEffects, ComboNumbersPopUnderTheComboPositionAndCloseWhenTheComboStops) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(level_test::MakeLevel(1));
    ASSERT_NE(hud, nullptr);
    TimerObj* hold = TimerObj::PlayOne(h.w.world, 1.5f, TimerObj::Callback(), false, false, false);
    // A combo of 1 creates no number; the object first appears with the call for 3.
    hud->ContinueScoreHandler(1, hold);
    EXPECT_FALSE(hud->comboObj);
    hud->ContinueScoreHandler(3, hold);
    ASSERT_TRUE(hud->comboObj);
    EXPECT_NE(dynamic_cast<pellorin::ComboVFX*>(hud->comboObj.Get()), nullptr);
    EXPECT_EQ(hud->comboObj->Owner().Parent(), hud->comboPos.Get());
    // This reference is kept apart from the HUD's own, to follow the effect after the HUD has let
    // go of it.
    engine::Ref<pellorin::NumberVFX> first = hud->comboObj;
    hud->ContinueScoreHandler(124, hold);
    EXPECT_EQ(hud->comboObj.Get(), first.Get());
    // There are only two digit images, so 124 is shown as 99.
    EXPECT_EQ(Digits(hud->comboObj.Get()), "99");
    hold->Stop();
    hud->ContinueScoreHandler(0, hold);
    EXPECT_FALSE(hud->comboObj);
    // The HUD drops its reference at once, but the effect needs time to close before it is gone.
    h.Seconds(1.0f);
    EXPECT_FALSE(first);
}

TEST(HudEffects, APerfectStrikeShowsItsCountForThePerfectTime) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(level_test::MakeLevel(1));
    ASSERT_NE(hud, nullptr);
    hud->PerfectShow(12);
    ASSERT_TRUE(hud->perfectObj);
    EXPECT_NE(dynamic_cast<pellorin::PerfectVFX*>(hud->perfectObj.Get()), nullptr);
    EXPECT_EQ(hud->perfectObj->Owner().Parent(), hud->perfectPos.Get());
    EXPECT_EQ(Digits(hud->perfectObj.Get()), "12");
    engine::Ref<pellorin::NumberVFX> fx = hud->perfectObj;
    h.Seconds(hud->PerfectDuration - 0.2f);
    EXPECT_TRUE(hud->perfectObj);
    // The two steps add up to PerfectDuration + 0.2 s, so the checks sit 0.2 s either side of the
    // end.
    h.Seconds(0.4f);
    EXPECT_FALSE(hud->perfectObj);
    h.Seconds(1.0f);
    EXPECT_FALSE(fx);
}

}  // namespace
