// A level with every kind of prop, played headless in the whole game: props are spawned, used by the
// built-in player and by a force plane, and nothing throws.
#include "tests/unit/game/bootstrap/GameFixture.h"

#include <set>

#include "game/bootstrap/GameMain.h"
#include "game/items/FenceColliders.h"
#include "game/items/Props.h"
#include "game/level/GameLogicController.h"
#include "game/screens/hud/GamePanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/AutoPlayer.h"

using namespace pellorin;
using pellorin::testing::GameFixture;

TEST_F(GameFixture, APropLevelPlaysWithoutAnException) {
    Boot(true);
    Frames(1);
    GameLogicController* c = GameMain::Of(World())->GetLogicController();
    ASSERT_NE(c, nullptr);
    c->StartGame(5);
    UIManager::Instance(World())->OpenPanel("GamePanel");
    if (auto* player = World().FindComponent<AutoPlayer>(true)) player->SetEnabled(true);
    // A force plane that uses every prop once it has left the spawn area (the built-in player aims at
    // animals only).
    auto* plane = World().CreateObject("TestForcePlane")->AddComponent<ForcePlaneCollider>();

    std::set<ColliderType> used;
    bool bonusShown = false;
    c->OnDoubleBonus.Add(engine::Delegate<void(bool)>([&bonusShown](bool on) { bonusShown = bonusShown || on; }));
    for (int f = 0; f < 60 * 20 && c->InPlayGame; ++f) {
        Frames(1);
        for (PropItem* p : World().FindComponents<PropItem>()) {
            if (p->destroyed || !p->leftSpawnPoint) continue;
            used.insert(p->GetColliderType());
            plane->OnItemContact(*p, *plane, TriggerStatus::enter);
        }
        ASSERT_EQ(World().CaughtExceptions(), 0) << "frame " << f;
    }
    Frames(120);
    EXPECT_EQ(World().CaughtExceptions(), 0);
    EXPECT_GE(used.size(), 2u) << "the level spawned props of several kinds";
    if (used.count(ColliderType::MultiBonusProp)) {
        EXPECT_TRUE(bonusShown) << "the HUD showed the double bonus";
    }
    // Settled: every feature closed, so no screen effect is left and the time scale is back.
    EXPECT_FALSE(c->InPlayGame);
    EXPECT_TRUE(World().FindComponents<PropScreenEffect>(true).empty());
    EXPECT_FLOAT_EQ(World().TimeScale(), 1.0f);
}
