#include "tests/unit/game/bootstrap/GameFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bootstrap/GameMain.h"
#include "game/items/EnemyItem.h"
#include "game/level/GameLogicController.h"
#include "game/data/PersistenceKey.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/ui/UIManager.h"

using namespace pellorin;
using pellorin::testing::GameFixture;

// Animals thrown into a level are on screen for a while and are drawn over the field.
TEST_F(GameFixture, ALevelThrowsVisibleAnimalsAcrossTheField) {
    Boot(false);
    Frames(1);
    PlayLevel(0);
    auto* cam = pellorin::GameServices::Of(World()).GameCamera();
    auto* rs = World().GetSubsystem<engine::RenderSystem>();
    engine::Rect view = cam->WorldViewRect(cam->ScreenSize());
    int framesWithAnimal = 0;
    bool drawnChecked = false;
    for (int f = 0; f < 60 * 8; ++f) {
        Frames(1);
        for (EnemyItem* e : World().FindComponents<EnemyItem>()) {
            engine::Vec2 p = e->Owner().Position();
            // Well inside the view, so the picture is not cut by the edge.
            engine::Rect inner{view.x + 1, view.y + 1, view.w - 2, view.h - 2};
            if (!inner.Contains(p)) continue;
            ++framesWithAnimal;
            if (drawnChecked) break;
            // The picture at the animal's place differs from the field once the animal is hidden.
            engine::Vec2 sp = cam->WorldToScreen(p);
            engine::FrameImage with, without;
            ASSERT_FALSE(rs->Capture(with).has_value());
            auto sprites = e->Owner().GetComponentsInChildren<engine::SpriteRenderer>();
            ASSERT_FALSE(sprites.empty());
            for (auto* s : sprites) s->SetEnabled(false);
            ASSERT_FALSE(rs->Capture(without).has_value());
            for (auto* s : sprites) s->SetEnabled(true);
            EXPECT_NE(with.At(int(sp.x), int(sp.y)), without.At(int(sp.x), int(sp.y)));
            drawnChecked = true;
            break;
        }
    }
    EXPECT_TRUE(drawnChecked);
    EXPECT_GT(framesWithAnimal, 60);  // more than a second of animals in view over eight seconds
}

// Dragging across the field draws the glowing swipe line under the finger while it is held.
TEST_F(GameFixture, ADragDrawsTheSwipeLine) {
    Boot();
    Frames(1);
    PlayLevel(0);
    Frames(2);
    auto* rs = World().GetSubsystem<engine::RenderSystem>();
    auto* input = World().GetSubsystem<engine::Input>();
    engine::Vec2 screen = rs->ScreenSize();
    engine::Vec2 from{screen.x * 0.8f, screen.y * 0.35f}, to{screen.x * 0.2f, screen.y * 0.45f};
    engine::FrameImage before;
    ASSERT_FALSE(rs->Capture(before).has_value());
    input->PointerDown(engine::Input::kMousePointer, from);
    for (int i = 1; i <= 12; ++i) {
        input->PointerMove(engine::Input::kMousePointer, engine::Vec2::Lerp(from, to, i / 12.0f));
        Frames(1);
    }
    engine::FrameImage held;
    ASSERT_FALSE(rs->Capture(held).has_value());
    // Where the line runs now (it trails the finger and fades towards its tail).
    std::vector<engine::Vec2> linePoints;
    for (auto* l : World().FindComponents<engine::LineRenderer>())
        for (int k = l->PositionCount() / 2; k < l->PositionCount(); ++k)
            linePoints.push_back(l->GetPosition(k).XY());
    ASSERT_GE(linePoints.size(), 2u);
    input->PointerUp(engine::Input::kMousePointer, to);
    Frames(1);
    int changed = 0;
    auto* cam = pellorin::GameServices::Of(World()).GameCamera();
    for (engine::Vec2 w : linePoints) {
        engine::Vec2 p = cam->WorldToScreen(w);
        if (!(held.At(int(p.x), int(p.y)) == before.At(int(p.x), int(p.y)))) ++changed;
    }
    EXPECT_GE(changed, int(linePoints.size()) - 1);
}

// Straight into a level from the command line on a new player's profile: the story and the main
// screen's lesson opened by the first screen do not stay over the running level, and a player sent
// past the first levels has seen the story.
TEST_F(GameFixture, ALevelFromTheCommandLineOnAFreshProfileRunsUncovered) {
    struct Case {
        int level;
        std::optional<int> unlockTo;
    };
    for (const Case& c : {Case{0, std::nullopt}, Case{3, 3}}) {
        SCOPED_TRACE(c.level);
        firstRun = true;
        playLevel = c.level;
        unlockTo = c.unlockTo;
        std::filesystem::remove_all(dataDir);
        Boot(false);
        EXPECT_TRUE(app->PanelShown("StoryPanel"));
        Frames(3);
        EXPECT_TRUE(app->PanelShown("GamePanel"));
        EXPECT_FALSE(app->PanelShown("StoryPanel"));
        EXPECT_FALSE(app->PanelShown("MainPanel"));
        if (app->PanelShown(NewTutorialPanel::panelName)) {
            auto* overlay = UIManager::Instance(World())->GetShownPanel<NewTutorialPanel>();
            ASSERT_NE(overlay, nullptr);
            EXPECT_TRUE(!overlay->CurrentLesson() || overlay->InLevelLesson());
        }
        EXPECT_TRUE(GameMain::Of(World())->GetLogicController()->InPlayGame);
        const bool storySeen = !PlayerPrefsGame::IsEmpty(
            pellorin::GameServices::Of(World()).Prefs().GetDataInt(PersistenceKey::PlayStory, PlayerPrefsGame::DefaultInt));
        EXPECT_EQ(storySeen, c.unlockTo.has_value());
        app.reset();
    }
}
