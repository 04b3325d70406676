#pragma once
// The album: which animals (each kind in each growth stage) and props the player has met in a level,
// how many of each were delivered (animals into the truck, props set off), which entries are new since
// the album was last looked at, and which rows' rewards were paid. Stored as one JSON object under
// Album, e.g. {"met":{"animal-0-1":{"delivered":12},"prop-slow":{"delivered":1,"new":true}},
// "paid":["animal-0"]}. A level's meetings and deliveries are tallied in memory and stored with its
// settlement (Commit inside the settlement's transaction), never one save per animal.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellorin {

class PlayerPrefsGame;

// The props the album lists, in its order.
enum class AlbumProp : int32_t { Slow = 0, Rescue = 1, Bomb = 2, DoubleBonus = 3 };
inline constexpr int32_t kAlbumPropCount = 4;

class AlbumData {
  public:
    // Saves go to `prefs`, which outlives the record.
    explicit AlbumData(PlayerPrefsGame& prefs) : prefs_(&prefs) {}

    static constexpr int32_t kMinStage = 1;
    static constexpr int32_t kMaxStage = 3;
    // Animal ids above this are taken for damage.
    static constexpr int32_t kMaxAnimalId = 9999;

    // The entry and row names the record stores: "animal-3-2" (animal 3 in stage 2), "prop-bomb";
    // "animal-3" is the row of animal 3, "props" the row of the props.
    static std::string AnimalKey(int32_t animalId, int32_t stage);
    static std::string PropKey(AlbumProp prop);
    static std::string AnimalRowKey(int32_t animalId);
    static constexpr const char* kPropsRowKey = "props";
    // Whether `key` names an entry (or a row) as the record stores them.
    static bool IsEntryKey(const std::string& key);
    static bool IsRowKey(const std::string& key);

    // Loads the record; an absent one is an empty record (nothing is stored until something is met). A
    // text that cannot be read is kept aside under Album_Damaged and the record starts empty; single
    // entries that cannot be valid (an unknown name, a negative or non-whole count, a "new" that is
    // no boolean, a paid row that names no row) are dropped or repaired with a log line, the whole text
    // kept aside as it was, and the sound rest stored again.
    static std::shared_ptr<AlbumData> GetLocalData(PlayerPrefsGame& prefs);

    // ---- what is stored ----
    bool IsMet(const std::string& entry) const;
    // Delivered so far (stored); 0 for an entry never met.
    int32_t Delivered(const std::string& entry) const;
    // Met since the album was last looked at.
    bool IsNew(const std::string& entry) const;
    bool HasNew() const;
    bool IsPaid(const std::string& row) const;
    // The met entries in the order they were first met.
    std::vector<std::string> MetEntries() const;

    // ---- the running level's tally (memory only until Commit) ----
    void Meet(const std::string& entry);
    void CountDelivered(const std::string& entry, int32_t count = 1);
    bool HasTally() const { return !tally_.empty(); }
    // Adds the tally to the record (a delivered entry counts as met; a first meeting is new) and saves
    // it; nothing is saved when the tally holds nothing. The caller's SaveScope makes it part of its
    // action.
    void Commit();
    // Forgets the tally (a level given up counts nothing).
    void DiscardTally() { tally_.clear(); }

    // ---- the player's actions ----
    // The album was looked at: nothing is new any more; saves when something was.
    void MarkAllSeen();
    // Marks the row's reward paid and saves; false (nothing changes) when it was paid already or the
    // name is no row. The payer opens the SaveScope that holds the gold too.
    bool MarkPaid(const std::string& row);

    // The stored JSON text.
    std::string AlbumJson() const;

  private:
    struct Entry {
        std::string key;
        int32_t delivered = 0;
        bool isNew = false;
    };
    Entry* FindEntry(const std::string& key);
    const Entry* FindEntry(const std::string& key) const;
    void Save() const;

    PlayerPrefsGame* prefs_;
    std::vector<Entry> entries_;
    std::vector<std::string> paid_;
    // The running level's: entry → deliveries (0: only met), in the order of the first meeting.
    std::vector<std::pair<std::string, int32_t>> tally_;
};

}  // namespace pellorin
