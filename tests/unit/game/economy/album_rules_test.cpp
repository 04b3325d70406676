// The album's rows from the game's settings and its reward: paid once, only for a whole row.
#include <gtest/gtest.h>

#include "game/data/AlbumData.h"
#include "game/economy/AlbumRules.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

// Both helpers look up the services of the current world, so Boot() has to come before them.
class AlbumRulesTest : public GameFixture {
  protected:
    std::vector<AlbumRow> Rows() {
        GameServices& gm = GameServices::Of(World());
        return AlbumRules::Rows(gm.GetGameSetting(), gm.GetGoldStoreSetting());
    }
    // Meets the first `count` entries, starting again from the front on each call: 2 and then 3
    // meets the first two twice and adds the third. A count beyond the row's length stops at its
    // end.
    void Meet(const AlbumRow& row, size_t count) {
        AlbumData& album = GameServices::Of(World()).Album();
        for (size_t i = 0; i < count && i < row.entries.size(); ++i) album.Meet(row.entries[i].key);
        album.Commit();
    }
};

TEST_F(AlbumRulesTest, EveryAnimalKindInItsThreeStagesAndEveryProp) {
    Boot();
    const std::vector<AlbumRow> rows = Rows();
    const GameServices& gm = GameServices::Of(World());
    const auto& enemies = gm.GetGameSetting().gameitems->enemies;
    // There is one row for each animal kind, in the order of the settings, and a last one for the
    // props.
    ASSERT_EQ(rows.size(), enemies.size() + 1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(rows[i].key, AlbumData::AnimalRowKey(enemies[i]->ProductId));
        EXPECT_EQ(rows[i].name, gm.GetGoldStoreSetting().farmAnimal[size_t(enemies[i]->ProductId)].name);
        ASSERT_EQ(rows[i].entries.size(), 3u);
        EXPECT_EQ(rows[i].entries[0].sprite, enemies[i]->stage1.spriteNormal);
        EXPECT_EQ(rows[i].entries[2].sprite, enemies[i]->stage3.spriteNormal);
        // Entries are counted from 0 but stages from 1, so entry 1 has the key of stage 2.
        EXPECT_EQ(rows[i].entries[1].key, AlbumData::AnimalKey(enemies[i]->ProductId, 2));
    }
    const AlbumRow& props = rows.back();
    EXPECT_EQ(props.key, "props");
    ASSERT_EQ(props.entries.size(), 4u);
    for (const AlbumEntry& e : props.entries) {
        // Props belong to no animal kind, and -1 marks that, as 0 is a valid product id.
        EXPECT_EQ(e.animalId, -1);
        EXPECT_TRUE(AlbumData::IsEntryKey(e.key)) << e.key;
        EXPECT_FALSE(e.sprite.empty()) << e.key;
    }
}

TEST_F(AlbumRulesTest, AWholeRowPaysItsGoldOnceAndAPartOfOneNothing) {
    Boot();
    const std::vector<AlbumRow> rows = Rows();
    UserData& user = GameServices::Of(World()).Profile();
    AlbumData& album = GameServices::Of(World()).Album();
    const float gold = user.Gold();
    // Two of the three stages leave the row incomplete, so the claim must be refused and the gold
    // must stay as it was.
    Meet(rows[0], 2);
    EXPECT_FALSE(AlbumRules::RewardReady(rows[0], album));
    EXPECT_FALSE(AlbumRules::ClaimReward(GameServices::Of(World()), rows[0]));
    EXPECT_FLOAT_EQ(user.Gold(), gold);
    Meet(rows[0], 3);
    EXPECT_TRUE(AlbumRules::IsComplete(rows[0], album));
    EXPECT_TRUE(AlbumRules::RewardReady(rows[0], album));
    // Completing one row must not make its neighbour ready.
    EXPECT_FALSE(AlbumRules::RewardReady(rows[1], album));
    EXPECT_TRUE(AlbumRules::ClaimReward(GameServices::Of(World()), rows[0]));
    EXPECT_FLOAT_EQ(user.Gold(), gold + AlbumRules::kRowRewardGold);
    EXPECT_FALSE(AlbumRules::ClaimReward(GameServices::Of(World()), rows[0])) << "paid once";
    EXPECT_FLOAT_EQ(user.Gold(), gold + AlbumRules::kRowRewardGold);
    // The next start knows it was paid: the gold and the mark were stored together.
    Boot();
    EXPECT_FLOAT_EQ(GameServices::Of(World()).Profile().Gold(), gold + AlbumRules::kRowRewardGold);
    // The rows, the album and the profile are looked up afresh after the second Boot(), not
    // through the references taken before it. The row is still complete, so only the stored mark
    // of payment can refuse the claim.
    EXPECT_TRUE(AlbumRules::IsComplete(Rows()[0], GameServices::Of(World()).Album()));
    EXPECT_FALSE(AlbumRules::ClaimReward(GameServices::Of(World()), Rows()[0]));
    // An empty row is never complete.
    EXPECT_FALSE(AlbumRules::IsComplete(AlbumRow{"animal-7", "", {}}, GameServices::Of(World()).Album()));
}

}  // namespace
}  // namespace pellorin::testing
