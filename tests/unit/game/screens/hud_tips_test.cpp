// First-sight tips of the bomb and the x2 coin, and the marker an escape leaves at the screen edge.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Translation.h"
#include "game/data/PersistenceKey.h"
#include "game/items/Props.h"
#include "game/level/GameItemFactory.h"
#include "tests/unit/game/screens/HudTestSupport.h"

namespace {

using hud_test::HudWorld;
using pellorin::GameItemType;
using pellorin::GamePanel;
using pellorin::PersistenceKey;

// Fixes the length at 60 s, which leaves the effects time to appear and fade before the level is
// over.
pellorin::LevelData Level(int id) {
    pellorin::LevelData level = level_test::MakeLevel(id);
    level.TotalTime = 60;
    return level;
}

// Also finds children that are switched off, which the tests need in order to check that a tip is
// hidden at first.
engine::SceneObject* Child(GamePanel* hud, const char* name) { return hud->Owner().Find(name); }

// Spawns a prop the way the spawn point reports one.
void Spawn(HudWorld& h, GameItemType type) {
    pellorin::AbstractItem* item = pellorin::GameItemFactory::CreateItem(h.w.world, type);
    // A fatal assertion returns only from this helper; the calling test goes on.
    ASSERT_NE(item, nullptr);
    // The prop is announced by raising the spawn event directly, so no test has to wait for the
    // spawn point to pick that kind.
    h.w.controller->OnSpawnHandler.Raise(item);
}

// Ties a prop kind to the key under which its tip is remembered and to the text the tip must show.
struct TipCase {
    GameItemType type;
    PersistenceKey key;
    const char* text;
};

class HudPropTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(HudPropTipTest, ShownOnceAtFirstSightAndStoredWithoutStoppingTheLevel) {
    const TipCase c = GetParam();
    HudWorld h;
    GamePanel* hud = h.StartLevel(Level(5));
    engine::SceneObject* tip = Child(hud, "PropTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->ActiveSelf());

    // Another prop says nothing.
    Spawn(h, GameItemType::SlowProp);
    h.Frames(2);
    EXPECT_FALSE(tip->ActiveSelf());

    Spawn(h, c.type);
    h.Frames(2);
    EXPECT_TRUE(tip->ActiveSelf());
    EXPECT_EQ(h.Text("TxtPropTip"), c.text);
    EXPECT_TRUE(h.w.controller->InPlayGame);
    EXPECT_GT(h.w.world.TimeScale(), 0.0f) << "the tip does not stop the level";
    // The fallback of -1 keeps a key that was never stored apart from the stored 1.
    EXPECT_EQ(pellorin::GameServices::Of(h.w.main->GetWorld()).Prefs().GetDataInt(c.key, -1), 1);

    // The hold time plus one fade in and one fade out, with 0.1 s to spare.
    h.Seconds(GamePanel::kTipHoldSeconds + 2 * GamePanel::kTipFadeSeconds + 0.1f);
    EXPECT_FALSE(tip->ActiveSelf()) << "gone after its few seconds";

    // The same kind again, in this level or the next: no second tip.
    Spawn(h, c.type);
    h.Frames(2);
    // The first tip has already gone, so an active object here could only be a second showing.
    EXPECT_FALSE(tip->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Props, HudPropTipTest,
    ::testing::Values(TipCase{GameItemType::BombProp, PersistenceKey::TipBombProp, GamePanel::kBombTip},
                      TipCase{GameItemType::DoubleBonus, PersistenceKey::TipDoubleBonus, GamePanel::kDoubleBonusTip}));

TEST(HudPropTip, ASeenBombStillTipsTheFirstCoin) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(Level(5));
    // The bomb is marked as seen after the level has started, so the HUD must look at the stored
    // value when the prop appears.
    pellorin::GameServices::Of(h.w.main->GetWorld()).Prefs().SaveData(PersistenceKey::TipBombProp, int32_t(1));
    Spawn(h, GameItemType::BombProp);
    h.Frames(2);
    EXPECT_FALSE(Child(hud, "PropTip")->ActiveSelf());
    Spawn(h, GameItemType::DoubleBonus);
    h.Frames(2);
    // Each kind has its own key, so a bomb already seen must not silence the coin's tip.
    EXPECT_TRUE(Child(hud, "PropTip")->ActiveSelf());
}

TEST(HudPropTip, BothTipsFitTheirBoxInChineseAndInEnglish) {
    // Without a font there are no real text sizes, and the comparison with the box would mean
    // nothing.
    if (!engine::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
    // TxtPropTip in GamePanel.json: 960 x 190 less the picture and the margins.
    const engine::Vec2 box{730.0f, 154.0f};
    engine::TextSettings s;
    s.fontSize = 44;
    s.style = engine::FontStyle::Bold;
    // Lets the layout shrink the text from 44 down to 26 to fit, so the test fails only if it is
    // too large even then.
    s.bestFit = true;
    s.minSize = 26;
    s.maxSize = 44;
    for (engine::Language lang : {engine::Language::Chinese, engine::Language::English}) {
        ASSERT_EQ(engine::SetLanguage(lang, PELLORIN_TEST_LOCALE_DIR), "");
        for (const char* tip : {GamePanel::kBombTip, GamePanel::kDoubleBonusTip}) {
            const engine::TextLayout l = engine::LayoutText(engine::Tr(tip), s, box);
            EXPECT_LE(l.width, box.x + 2.0f) << engine::Tr(tip);
            // The height may exceed the box by 15 % and 2 units: 154 × 1.15 + 2 gives a limit of
            // 179.1.
            EXPECT_LE(l.height, box.y * 1.15f + 2.0f) << engine::Tr(tip);
        }
    }
    // The language is a global setting of the engine, so Chinese is put back for the tests that
    // run afterwards.
    engine::SetLanguage(engine::Language::Chinese, PELLORIN_TEST_LOCALE_DIR);
}

// ---------------------------------------------------------------- escapes

std::vector<engine::SceneObject*> Markers(HudWorld& h) {
    std::vector<engine::SceneObject*> out;
    // Markers are recognised by their object's name, so the list holds just the loss numbers and
    // not the HUD's other texts.
    for (engine::UiText* t : h.w.world.FindComponents<engine::UiText>(false))
        if (t->Owner().Name() == "EscapeLoss") out.push_back(&t->Owner());
    return out;
}

TEST(HudEscape, TheEdgeGlowsAndTheLostPointsFloatUpThere) {
    struct Case {
        float x;
        const char* edge;
        const char* other;
    };
    for (const Case c : {Case{-5.0f, "EscapeLeft", "EscapeRight"}, Case{5.0f, "EscapeRight", "EscapeLeft"}}) {
        SCOPED_TRACE(c.edge);
        HudWorld h;
        GamePanel* hud = h.StartLevel(Level(4));
        // The hit points are taken before the damage, so the expected number is what was really
        // lost, whether or not that equals 9.
        const int32_t hp = h.w.Scene().hpCurrent();
        h.w.controller->TakeDamage(9, false);
        // The sign of x picks the edge: -5 lights the left one and 5 the right one.
        h.w.controller->OnEscape.Raise({c.x, 1.0f}, hp - h.w.Scene().hpCurrent());
        h.Frames(3);
        EXPECT_TRUE(Child(hud, c.edge)->ActiveSelf());
        EXPECT_FALSE(Child(hud, c.other)->ActiveSelf());
        auto markers = Markers(h);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0]->GetComponent<engine::UiText>()->Text(), "-" + std::to_string(hp - h.w.Scene().hpCurrent()));
        const float y0 = markers[0]->GetComponent<engine::RectTransform>()->AnchoredPosition().y;
        h.Seconds(GamePanel::kEscapeRiseSeconds * 0.5f);
        EXPECT_GT(markers[0]->GetComponent<engine::RectTransform>()->AnchoredPosition().y, y0) << "it floats up";
        // One and a half rise times have passed by now, so the marker must have finished and been
        // removed.
        h.Seconds(GamePanel::kEscapeRiseSeconds);
        EXPECT_TRUE(Markers(h).empty()) << "and goes";
        EXPECT_FALSE(Child(hud, c.edge)->ActiveSelf());
    }
}

// A player who asked for less motion sees the edge glow up softly instead of flashing to full.
TEST(HudEscape, WithLessMotionTheEdgeGlowsSoftlyInsteadOfFlashing) {
    struct Case {
        bool reduced;
        // The brightest alpha seen must lie between these two bounds.
        float lowestPeak, highestPeak;
    };
    for (const Case c : {Case{false, 0.9f, 1.0f}, Case{true, GamePanel::kSoftEscapeAlpha - 0.05f,
                                                         GamePanel::kSoftEscapeAlpha + 0.001f}}) {
        SCOPED_TRACE(c.reduced ? "less motion" : "full motion");
        HudWorld h;
        // The setting is made before the level starts, so the HUD has it from its first frame.
        pellorin::GameServices::Of(h.w.world).SetReduceMotion(c.reduced);
        GamePanel* hud = h.StartLevel(Level(4));
        h.w.controller->OnEscape.Raise({-5.0f, 0.0f}, 0);
        engine::SceneObject* edge = Child(hud, "EscapeLeft");
        // Reads the glow's strength from a CanvasGroup if the edge has one, otherwise from its
        // graphic; with neither, it counts as fully opaque.
        auto alpha = [edge] {
            if (auto* g = edge->GetComponent<engine::CanvasGroup>()) return g->Alpha();
            auto* gr = edge->GetComponent<engine::UiGraphic>();
            return gr ? gr->Alpha() : 1.0f;
        };
        float peak = 0.0f;
        // The glow rises and falls, so every frame is sampled and the highest value kept. The
        // count covers the flash at 60 frames a second, with five more for its end.
        for (int frame = 0; frame < int(GamePanel::kEscapeFlashSeconds * 60.0f) + 5; ++frame) {
            h.Frames(1);
            peak = std::max(peak, alpha());
        }
        EXPECT_GE(peak, c.lowestPeak);
        EXPECT_LE(peak, c.highestPeak);
        EXPECT_FALSE(edge->ActiveSelf()) << "and it goes as before";
    }
}

TEST(HudEscape, AnEscapeThatCostNothingGlowsWithoutANumber) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(Level(4));
    h.w.controller->OnEscape.Raise({-5.0f, 0.0f}, 0);
    h.Frames(3);
    EXPECT_TRUE(Child(hud, "EscapeLeft")->ActiveSelf());
    // A loss of 0 must not leave a "-0" floating at the edge.
    EXPECT_TRUE(Markers(h).empty());
}

}  // namespace
