#pragma once
// The farm record: which animals the player owns, how many of each, and when each kind last paid out.
// Stored as one JSON object under AnimalRecord; loaded once, every change written straight back.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "game/data/OrderedMap.h"

namespace pellorin {

class PlayerPrefsGame;

class FarmData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit FarmData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}
    // The game state this record saves to (for a SaveScope around an action).
    PlayerPrefsGame& Prefs() const { return *prefs_; }

    // One owned kind: how many, and the second time stamp of its last payout (or first purchase).
    struct RecordData {
        int32_t count = 0;
        std::string lastTimeStamp;
        bool operator==(const RecordData&) const = default;
    };

    // Loads the record, or creates and stores a new one when the marker isNewFarm is absent. A stored
    // map that cannot be read is kept aside under AnimalRecord_Damaged and the farm starts empty;
    // single entries that cannot be valid (count ≤ 0, a time stamp that is not a number) are dropped
    // with a log line.
    static std::shared_ptr<FarmData> GetLocalData(PlayerPrefsGame& prefs);
    // A new, empty record; stores AnimalRecord as {}.
    static std::shared_ptr<FarmData> InitFarmData(PlayerPrefsGame& prefs);

    // Animal id (its index in the store's animal list) → record; owned when it has an entry.
    const OrderedIntMap<RecordData>& animalRecord() const { return animalRecord_; }
    const RecordData* Find(int32_t id) const { return animalRecord_.Find(id); }

    // count more animals of kind id; a new kind starts with now as its payout time. Saved.
    void RecordAnimal(int32_t id, int32_t count);
    // The kind's payout time := now (second time stamp), unless it is already later (a clock moved
    // back). Nothing for a kind without an entry.
    void RecordAnimalIncomeTime(int32_t id);
    // The kind's payout time := timeStamp, as given.
    void RecordAnimalIncomeTime(int32_t id, const std::string& timeStamp);

    // Counts above their kind's maximum (`maxOf(id)`; nothing: no limit known) are brought down to it;
    // the stored text is kept under AnimalRecord_Damaged with one error line. The number repaired.
    int ClampCounts(const std::function<std::optional<int32_t>(int32_t id)>& maxOf);

    // The stored JSON text: {"2":{"count":1,"lastTimeStamp":"1700000000"}}
    std::string AnimalRecordJson() const;

  private:
    void Save() const;

    PlayerPrefsGame* prefs_;

    OrderedIntMap<RecordData> animalRecord_;
};

}  // namespace pellorin
