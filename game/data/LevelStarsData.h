#pragma once
// The best result of every level the player has passed: one to three stars per level of each city.
// Stored as one JSON object under LevelStars, city id → level id → stars, e.g. {"0":{"0":3,"1":2}}.
// Loaded once, every improvement written straight back; a level without an entry was never passed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/data/OrderedMap.h"

namespace pellorin {

class PlayerPrefsGame;
class UserData;

class LevelStarsData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit LevelStarsData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}

    static constexpr int32_t kMaxStars = 3;

    // Loads the record; an absent one is an empty record (nothing is stored until the first pass). A
    // stored text that cannot be read is kept aside under LevelStars_Damaged and the record starts
    // empty; single entries that cannot be valid (not 1 to 3 stars, a key that is no id) are dropped
    // with a log line.
    // A record gone while `profile` (when given) shows levels passed is rebuilt with 1 star for each of
    // them, with a warning, and stored.
    static std::shared_ptr<LevelStarsData> GetLocalData(PlayerPrefsGame& prefs,
                                                        const std::function<const UserData*()>& profile = {});

    // The best stars of the level, 0 when it has none.
    int32_t GetStars(int32_t cityId, int32_t levelId) const;
    // Keeps `stars` (1 to 3) as the level's best when it beats the stored one and saves; returns whether
    // it did. A worse or equal result, or a number outside 1 to 3, changes nothing.
    bool RecordStars(int32_t cityId, int32_t levelId, int32_t stars);

    // The stored JSON text.
    std::string StarsJson() const;

  private:
    void Save() const;

    PlayerPrefsGame* prefs_;

    OrderedIntMap<OrderedIntMap<int32_t>> stars_;
};

}  // namespace pellorin
