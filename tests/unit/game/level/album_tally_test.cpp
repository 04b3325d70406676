// The album's count during a level, in the whole game: what a level meets and delivers reaches the
// store only with its settlement (the level's frames add no save), and a level given up counts nothing.
#include <map>
#include <set>

#include "game/bootstrap/GameMain.h"
#include "game/data/AlbumData.h"
#include "game/items/FenceColliders.h"
#include "game/items/PropItem.h"
#include "game/level/GameLogicController.h"
#include "game/ui/UIManager.h"
#include "game/weapons/AutoPlayer.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

class AlbumTallyTest : public GameFixture {
  protected:
    GameLogicController& Level() { return *GameMain::Of(World())->GetLogicController(); }
    std::optional<std::string> StoredAlbum() {
        auto v = GameServices::Of(World()).Prefs().Store().Get("Album_Test");
        if (!v) return std::nullopt;
        return engine::PrefsValueText(*v);
    }
};

TEST_F(AlbumTallyTest, ALevelsMeetingsAndDeliveriesAreStoredWithItsSettlement) {
    Boot(true);
    Frames(1);
    GameLogicController& c = Level();
    // Level 6 throws animals and props; the built-in player delivers the animals, a force plane sets
    // off every prop that has left the spawn area.
    c.StartGame(5);
    UIManager::Instance(World())->OpenPanel("GamePanel");
    if (auto* player = World().FindComponent<AutoPlayer>(true)) player->SetEnabled(true);
    auto* plane = World().CreateObject("TestForcePlane")->AddComponent<ForcePlaneCollider>();
    std::set<std::string> spawned;
    c.OnSpawnHandler.Add(engine::Delegate<void(AbstractItem*)>([&spawned](AbstractItem* item) {
        if (auto key = item ? GameLogicController::AlbumEntryOf(*item) : std::nullopt) spawned.insert(*key);
    }));
    std::map<std::string, int32_t> propsUsed;
    const std::optional<std::string> before = StoredAlbum();
    for (int f = 0; f < 60 * 180 && c.InPlayGame; ++f) {
        Frames(1);
        for (PropItem* p : World().FindComponents<PropItem>()) {
            if (p->destroyed || !p->leftSpawnPoint) continue;
            if (auto key = GameLogicController::AlbumEntryOf(*p)) ++propsUsed[*key];
            plane->OnItemContact(*p, *plane, TriggerStatus::enter);
        }
        if (c.InPlayGame) {
            ASSERT_EQ(StoredAlbum(), before) << "a save during the level, frame " << f;
        }
    }
    ASSERT_FALSE(c.InPlayGame) << "the level did not settle";
    ASSERT_FALSE(spawned.empty());
    ASSERT_FALSE(propsUsed.empty()) << "no prop was set off";

    ASSERT_TRUE(StoredAlbum().has_value()) << "the settlement stored nothing";
    auto album = AlbumData::GetLocalData(GameServices::Of(World()).Prefs());
    std::vector<std::string> met = album->MetEntries();
    EXPECT_EQ(std::set<std::string>(met.begin(), met.end()), spawned) << "met is what the level threw";
    int64_t animals = 0;
    for (const std::string& key : met) {
        EXPECT_TRUE(album->IsNew(key)) << key;
        if (key.rfind("animal-", 0) == 0) animals += album->Delivered(key);
    }
    EXPECT_GT(animals, 0) << "the built-in player delivered no animal";
    // Every prop the plane set off is counted (a swipe may set off one more on its way).
    for (const auto& [key, n] : propsUsed) EXPECT_GE(album->Delivered(key), n) << key;
}

TEST_F(AlbumTallyTest, ALevelGivenUpCountsNothing) {
    Boot(true);
    Frames(1);
    GameLogicController& c = Level();
    c.StartGame(0);
    UIManager::Instance(World())->OpenPanel("GamePanel");
    if (auto* player = World().FindComponent<AutoPlayer>(true)) player->SetEnabled(true);
    int spawned = 0;
    c.OnSpawnHandler.Add(engine::Delegate<void(AbstractItem*)>([&spawned](AbstractItem*) { ++spawned; }));
    for (int f = 0; f < 60 * 30 && spawned < 3; ++f) Frames(1);
    ASSERT_GE(spawned, 3);
    c.AbandonGame();
    Frames(2);
    EXPECT_FALSE(StoredAlbum().has_value());
    // The next level settles at once: it met nothing, and the one given up left nothing behind.
    c.StartGame(0);
    c.SettleGame(false);
    EXPECT_FALSE(StoredAlbum().has_value());
    EXPECT_TRUE(GameServices::Of(World()).Album().MetEntries().empty());
}

}  // namespace
}  // namespace pellorin::testing
