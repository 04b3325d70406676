/*
 * Turns the item settings into the album's rows and settles their one-time gold rewards. The rows
 * hold only keys, names and pictures; what was met or paid stays in the album record, looked up by
 * those keys. A claim runs from the readiness test, through the paid mark, to the gold store, and
 * that order keeps a row from paying twice.
 */
#include "game/economy/AlbumRules.h"

#include <algorithm>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/settings/GameSetting.h"
#include "game/settings/ItemSettings.h"
#include "game/settings/StoreSettings.h"

namespace pellorin {

std::vector<AlbumRow> AlbumRules::Rows(const GameSetting& game, const GoldStoreSetting& store) {
    std::vector<AlbumRow> rows;
    const GameItemsManager* items = game.gameitems.get();
    if (!items) return rows;
    for (const auto& enemy : items->enemies) {
        if (!enemy) continue;
        // Several item kinds may share a ProductId; the first one met supplies the row's pictures,
        // and its name when the store list does not cover the id.
        const int32_t id = enemy->ProductId;
        // One row per farm animal, however many item kinds stand for it.
        if (std::any_of(rows.begin(), rows.end(), [&](const AlbumRow& r) { return r.key == AlbumData::AnimalRowKey(id); }))
            continue;
        AlbumRow row;
        row.key = AlbumData::AnimalRowKey(id);
        row.name = id >= 0 && size_t(id) < store.farmAnimal.size() ? store.farmAnimal[size_t(id)].name : enemy->name;
        // Stages count from 1 and this array from 0, so stage 3 reads stages[2]; kMaxStage must
        // not pass 3 unless the array grows with it.
        const EnemyStageSetting* stages[] = {&enemy->stage1, &enemy->stage2, &enemy->stage3};
        for (int32_t stage = AlbumData::kMinStage; stage <= AlbumData::kMaxStage; ++stage)
            row.entries.push_back(
                AlbumEntry{AlbumData::AnimalKey(id, stage), stages[stage - 1]->spriteNormal, id, stage, AlbumProp::Slow});
        rows.push_back(std::move(row));
    }
    AlbumRow props;
    props.key = AlbumData::kPropsRowKey;
    props.name = kPropsRowName;
    auto add = [&props](bool exists, AlbumProp prop, const char* sprite) {
        if (exists) props.entries.push_back(AlbumEntry{AlbumData::PropKey(prop), sprite, -1, 0, prop});
    };
    add(items->slowProp != nullptr, AlbumProp::Slow, "sprites/props/slow.svg");
    add(items->rescueProp != nullptr, AlbumProp::Rescue, "sprites/props/resuce.svg");
    add(items->bombProp != nullptr, AlbumProp::Bomb, "sprites/props/bomb.svg");
    add(items->doubleBonus != nullptr, AlbumProp::DoubleBonus, "sprites/props/double_bonus.svg");
    if (!props.entries.empty()) rows.push_back(std::move(props));
    return rows;
}

bool AlbumRules::IsComplete(const AlbumRow& row, const AlbumData& album) {
    // all_of is true for an empty range, so without this test a row with no entries would count as
    // complete and pay.
    if (row.entries.empty()) return false;
    return std::all_of(row.entries.begin(), row.entries.end(), [&](const AlbumEntry& e) { return album.IsMet(e.key); });
}

bool AlbumRules::RewardReady(const AlbumRow& row, const AlbumData& album) {
    return IsComplete(row, album) && !album.IsPaid(row.key);
}

bool AlbumRules::ClaimReward(GameServices& game, const AlbumRow& row) {
    AlbumData& album = *game.GetDataMgr().GetAlbumData();
    if (!RewardReady(row, album)) return false;
    UserData& user = game.Profile();
    {
        PlayerPrefsGame::SaveScope save(user.Prefs());
        // The mark comes before the gold, so a row that cannot be marked leaves here with nothing
        // credited.
        if (!album.MarkPaid(row.key)) return false;
        game.GetGoldStore().Credit(user, kRowRewardGold);
    }
    return true;
}

}  // namespace pellorin
