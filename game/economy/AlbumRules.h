#pragma once
// What the album lists and pays: one row per animal kind of the item settings (its three growth
// stages) and one row of the props, each entry with its picture; a row whose every entry was met pays
// its gold once, saved in one transaction with the mark that it was paid.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Translation.h"
#include "game/data/AlbumData.h"

namespace pellorin {

class AlbumData;
class GameServices;
struct GameSetting;
struct GoldStoreSetting;

struct AlbumEntry {
    std::string key;     // the record's entry name
    std::string sprite;  // its picture
    int32_t animalId = -1;  // the farm animal, -1 for a prop
    int32_t stage = 0;      // 1 to 3 for an animal, 0 for a prop
    AlbumProp prop = AlbumProp::Slow;
};

struct AlbumRow {
    std::string key;   // the record's row name
    std::string name;  // the Chinese name (the animal's in the store, or the props' heading)
    std::vector<AlbumEntry> entries;
};

class AlbumRules {
  public:
    // The gold a completed row pays, once.
    static constexpr float kRowRewardGold = 500.0f;
    static constexpr const char* kPropsRowName = N_("道具");

    // Every row, animals in the order of the item settings, then the props that exist.
    static std::vector<AlbumRow> Rows(const GameSetting& game, const GoldStoreSetting& store);
    // Every entry of the row was met.
    static bool IsComplete(const AlbumRow& row, const AlbumData& album);
    // Complete and not yet paid.
    static bool RewardReady(const AlbumRow& row, const AlbumData& album);
    // Pays the row's gold and marks it paid, in one transaction; false (nothing changes) unless its
    // reward is ready.
    static bool ClaimReward(GameServices& game, const AlbumRow& row);
};

}  // namespace pellorin
