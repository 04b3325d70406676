#pragma once
// The game's only door to a preferences store: PersistenceKey members become key texts (with the
// "_Test" suffix in test mode), one save and one read per value kind, the sentinels that mean "never
// stored", and the clearing of key groups. Every save goes straight to the store, unless a SaveScope is
// open: then the saves of one player action reach the store together, in one transaction. One object per store:
// each world's services own theirs, so two games in one process share no store, test flag or failures.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "game/data/PersistenceKey.h"

namespace pellorin {

namespace detail {
struct PrefsState;
struct PendingSaves;
}

// The result of a boolean read: 0 false, anything else true, -1 nothing stored.
class IntBoolean {
  public:
    static constexpr int32_t EmptyValue = -1;

    explicit IntBoolean(int32_t value) : intValue(value) {}
    static IntBoolean Empty() { return IntBoolean(EmptyValue); }

    bool IsEmpty() const { return intValue == EmptyValue; }
    // An empty value reads as true: callers that care test IsEmpty first.
    bool ToBoolean() const { return intValue != 0; }

    int32_t intValue;
};

class PlayerPrefsGame {
  public:
    static constexpr const char* DefaultStr = "DefaultStrValue";
    static constexpr int32_t DefaultInt = -9996;
    static constexpr float DefaultFloat = -9996.0f;
    static constexpr const char* TestStr = "_Test";
    // Where a stored JSON record that could not be read is kept for recovery: key text + this.
    static constexpr const char* DamagedSuffix = "_Damaged";

    // No store yet: every operation but Open throws std::logic_error (a wiring mistake) until one is.
    PlayerPrefsGame();
    // Opened on `store` (none: not yet), in test mode or not.
    explicit PlayerPrefsGame(std::shared_ptr<engine::PrefsStore> store, bool testMode = false);
    ~PlayerPrefsGame();
    PlayerPrefsGame(const PlayerPrefsGame&) = delete;
    PlayerPrefsGame& operator=(const PlayerPrefsGame&) = delete;

    // The store every operation works on, kept for the whole run; opening another forgets the failed
    // saves of the one before.
    void Open(std::shared_ptr<engine::PrefsStore> store);
    void Close();
    bool IsOpen() const;
    engine::PrefsStore& Store() const;

    // The test flag (the game root's): read anew on every save and read.
    void SetTestMode(bool isTest);
    bool IsTestMode() const;

    // The key text for this object's mode: "Gold" or "Gold_Test".
    std::string KeyText(PersistenceKey key) const;
    static std::string KeyText(PersistenceKey key, bool test);

    // Saves never fail towards the game. A write the store refuses (read-only file, full disk, I/O
    // error) is logged once per key, kept here and retried: reads give the kept value meanwhile, and
    // SaveFailureReport() tells the game what could not be saved. A value that must never be stored
    // (a "never stored" sentinel, a float that is not finite) is refused with an error line.
    void SaveData(PersistenceKey key, bool value);
    void SaveData(PersistenceKey key, int32_t value);
    void SaveData(PersistenceKey key, float value);
    void SaveData(PersistenceKey key, const std::string& value);
    void SaveData(PersistenceKey key, std::string_view value) { SaveData(key, std::string(value)); }
    void SaveData(PersistenceKey key, const char* value) { SaveData(key, std::string(value)); }
    // No silent conversions (a double would otherwise pick one of the kinds by accident).
    template <class T>
    void SaveData(PersistenceKey key, T value) = delete;

    // Absent keys read as the default. A key whose stored row is not of the key's own kind (a hand-edited
    // or damaged store) is kept aside under its key text + "_Damaged" with one error line, then read
    // back where its text holds a value of the right kind (and stored so), else deleted and read as the
    // default. A read of another kind than the key's own (a mistake in the code) gives the default.
    std::string GetDataStr(PersistenceKey key, const std::string& defaultValue);
    int32_t GetDataInt(PersistenceKey key, int32_t defaultValue);
    float GetDataFloat(PersistenceKey key, float defaultValue);
    // The integer read with the default -9996: that gives IntBoolean::Empty(), any other value its IntBoolean.
    IntBoolean GetDataBoolean(PersistenceKey key);

    // True when the value means "nothing stored": no value, -9996, -9996.0, "DefaultStrValue", an empty
    // IntBoolean. Values of any other type count as empty too.
    static bool IsEmpty(std::nullptr_t) { return true; }
    static bool IsEmpty(int32_t value) { return value == DefaultInt; }
    static bool IsEmpty(float value) { return value == DefaultFloat; }
    static bool IsEmpty(const std::string& value) { return value == DefaultStr; }
    static bool IsEmpty(std::string_view value) { return value == DefaultStr; }
    static bool IsEmpty(const char* value) {
        return value == nullptr || std::string_view(value) == DefaultStr;
    }
    static bool IsEmpty(const IntBoolean& value) { return value.IsEmpty(); }
    template <class T>
    static bool IsEmpty(const std::optional<T>& value) {
        return !value || IsEmpty(*value);
    }
    template <class T>
    static bool IsEmpty(const T&) {
        return true;
    }

    // Whether the key (in the current mode) holds anything, of any kind, or has a save waiting for it.
    bool HasKey(PersistenceKey key);

    // A stored JSON record that cannot be parsed: keeps `badText` under the record's key text +
    // "_Damaged", logs it at error level with `problem`, so the loader can go on with its defaults.
    // A key just kept aside by a read of the wrong kind is not kept or logged a second time.
    void KeepDamagedRecord(PersistenceKey key, const std::string& badText, const std::string& problem);
    // Parses the JSON record text read from `key`; on a parse error, or a value that is not a JSON object
    // when `requireObject`, the text is kept aside by KeepDamagedRecord and nothing is returned.
    std::optional<nlohmann::ordered_json> ParseRecord(PersistenceKey key, const std::string& text,
                                                             bool requireObject = true);

    // A stored record some of whose entries were dropped or repaired (each logged by its loader): the whole stored
    // text is kept under the key text + "_Damaged" with an info line, so nothing dropped is lost.
    void KeepRecordCopy(PersistenceKey key, const std::string& text, int dropped);

    // A stored value that fails its record's check (an id not in its list, a number out of range): the
    // bad value is kept aside as for a damaged record, one error line names the key, the bad value and
    // `problem`, and `sound` is stored in its place.
    void RepairValue(PersistenceKey key, const engine::PrefsValue& bad, const engine::PrefsValue& sound,
                            const std::string& problem);
    // A key an existing record should hold is missing: `sound` is stored, with a warning naming `where`.
    void RepairMissing(PersistenceKey key, const engine::PrefsValue& sound, const std::string& where);
    // A record's marker (isNewFarm, ...) reads as empty: true when any of `recordKeys` is stored, and
    // then the marker is repaired (a damaged value kept aside, a missing one noted) so the record is
    // loaded, not created anew; false for a record that was never stored.
    bool RepairMarker(PersistenceKey marker, const std::vector<PersistenceKey>& recordKeys, const std::string& record);
    // A number read back from the text of a damaged value ("12", " 3.5 ", "1e3"); nothing when the text
    // is not one finite number.
    static std::optional<double> NumberFromText(std::string_view text);

    // One player action's saves, stored together: while a scope is open the saves, deletions and repairs
    // are kept here (reads see them), and the outermost scope's end stores all of them in one
    // transaction, so a crash keeps the whole action or none of it. A scope inside another joins it. A
    // scope left by an exception drops the saves made since it opened (the store keeps what it had;
    // the caller's objects in memory are its own affair). A transaction the store refuses is kept whole
    // for the retry, as a refused single save is.
    class SaveScope {
      public:
        explicit SaveScope(PlayerPrefsGame& prefs);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

      private:
        PlayerPrefsGame& prefs_;
        int exceptions_;
        bool outermost_;
        // The kept saves when this scope opened, for the way out by an exception.
        std::unique_ptr<detail::PendingSaves> before_;
    };
    // Whether a SaveScope is open on this object.
    bool InSaveScope() const;

    // What could not be saved in this run (since the store was opened).
    struct SaveFailures {
        std::vector<std::string> failedKeys;   // key texts whose save failed at least once, in order
        std::vector<std::string> unsavedKeys;  // those still not in the store: kept here, retried
        engine::PrefsFault fault = engine::PrefsFault::Other;  // of the latest failure
        std::string lastError;                                 // the store's own words for it
        bool Any() const { return !failedKeys.empty(); }
    };
    SaveFailures SaveFailureReport();
    // Writes again what the store refused; true when nothing is left unsaved.
    bool RetryUnsavedSaves();

    // Group clearing: deletes the key texts of every member numbered low..low+99 and logs the group's
    // message.
    void ClearUserData();
    void ClearTestUserData();
    void ClearSystemData();
    void ClearTestSystemData();
    void ClearFarmData();
    void ClearTestFarmData();
    void ClearCheckInData();
    void ClearTestCheckInData();
    // Both modes: each member's "_Test" text, then its plain text.
    void ClearTutorialData();
    // Every key in the store, of both modes and of any origin.
    void ClearAllData();

  private:
    enum class Which { Plain, Test, Both };
    void ClearGroup(int32_t low, Which which);

    std::unique_ptr<detail::PrefsState> state_;
};

}  // namespace pellorin
