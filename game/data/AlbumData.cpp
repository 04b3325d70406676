/*
 * Keeps the player's album: which animal stages and props have been met, how many of each were
 * delivered, and which rows have been paid. The stored JSON is read entry by entry, and whatever
 * does not fit is dropped or repaired, logged and written back in corrected form. Counts made in
 * play collect in tally_ and reach the entries and the store only through Commit. Marking entries
 * seen or a row paid saves at once, without the pending tally.
 */
#include "game/data/AlbumData.h"

#include <algorithm>
#include <array>
#include <limits>

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"

namespace pellorin {

namespace {

using record_json::Json;

// Indexed by the AlbumProp value, so the order has to follow that enum. The names are part of the
// stored keys: after renaming one, entries saved under the old name would be dropped on load.
constexpr std::array<const char*, kAlbumPropCount> kPropNames = {"slow", "rescue", "bomb", "double"};

// "animal-<id>-<stage>" → (id, stage); "animal-<id>" → (id, 0) when `row`.
std::optional<std::pair<int32_t, int32_t>> ParseAnimal(const std::string& key, bool row) {
    static const std::string prefix = "animal-";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (key.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = key.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (row) {
        if (dash != std::string::npos) return std::nullopt;
        auto id = record_json::ParseIdKey(rest);
        if (!id || *id < 0 || *id > AlbumData::kMaxAnimalId) return std::nullopt;
        return std::make_pair(*id, 0);
    }
    // An entry key needs its stage: "animal-3" is refused here and accepted only as a row, while
    // "animal-3-2" splits into id 3 and stage 2 and then has to pass both range checks.
    if (dash == std::string::npos) return std::nullopt;
    auto id = record_json::ParseIdKey(rest.substr(0, dash));
    auto stage = record_json::ParseIdKey(rest.substr(dash + 1));
    if (!id || !stage || *id < 0 || *id > AlbumData::kMaxAnimalId || *stage < AlbumData::kMinStage ||
        *stage > AlbumData::kMaxStage)
        return std::nullopt;
    return std::make_pair(*id, *stage);
}

// Logs what GetLocalData rejects or corrects. Repaired raises the same counter as Drop, because
// either one means the stored text differs from what was loaded and has to be rewritten.
class Loader {
  public:
    explicit Loader(PlayerPrefsGame& prefs) : prefs_(prefs) {}
    void Drop(const std::string& where, const Json& value, const std::string& why) {
        ++dropped;
        Debugger::LogError("stored record " + prefs_.KeyText(PersistenceKey::Album) + ": " + where + " " + why +
                          "; it is dropped. Value: " + value.dump());
    }
    void Repaired(const std::string& where, const Json& value, const std::string& how) {
        ++dropped;
        Debugger::LogError("stored record " + prefs_.KeyText(PersistenceKey::Album) + ": " + where + " holds " +
                          value.dump() + ", " + how);
    }
    int dropped = 0;

  private:
    PlayerPrefsGame& prefs_;
};

}  // namespace

std::string AlbumData::AnimalKey(int32_t animalId, int32_t stage) {
    return "animal-" + std::to_string(animalId) + "-" + std::to_string(stage);
}

// A value outside the list gives "prop-unknown", which IsEntryKey refuses, so it can never be
// counted.
std::string AlbumData::PropKey(AlbumProp prop) {
    const auto i = size_t(prop);
    return std::string("prop-") + (i < kPropNames.size() ? kPropNames[i] : "unknown");
}

std::string AlbumData::AnimalRowKey(int32_t animalId) {
    return "animal-" + std::to_string(animalId);
}

bool AlbumData::IsEntryKey(const std::string& key) {
    if (ParseAnimal(key, false)) return true;
    for (const char* name : kPropNames)
        if (key == std::string("prop-") + name) return true;
    return false;
}

bool AlbumData::IsRowKey(const std::string& key) {
    return key == kPropsRowKey || ParseAnimal(key, true).has_value();
}

// Builds the album from the stored record. An empty record gives an empty album and writes
// nothing; a record that yields no JSON is replaced by an empty album at once.
std::shared_ptr<AlbumData> AlbumData::GetLocalData(PlayerPrefsGame& prefs) {
    auto data = std::make_shared<AlbumData>(prefs);
    const std::string text = prefs.GetDataStr(PersistenceKey::Album, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(text)) return data;
    auto json = prefs.ParseRecord(PersistenceKey::Album, text, true);
    if (!json) {
        data->Save();
        return data;
    }
    Loader load(prefs);
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "met" && it.key() != "paid") load.Drop("member \"" + it.key() + "\"", it.value(), "is unknown");

    if (json->contains("met")) {
        const Json& met = (*json)["met"];
        if (!met.is_object()) {
            load.Drop("\"met\"", met, "is not an object");
        } else {
            for (auto it = met.begin(); it != met.end(); ++it) {
                const std::string where = "entry \"" + it.key() + "\"";
                if (!IsEntryKey(it.key())) {
                    load.Drop(where, it.value(), "names no animal stage or prop");
                    continue;
                }
                if (!it.value().is_object()) {
                    load.Drop(where, it.value(), "is not an object");
                    continue;
                }
                Entry entry{it.key()};
                const Json& v = it.value();
                for (auto m = v.begin(); m != v.end(); ++m)
                    if (m.key() != "delivered" && m.key() != "new")
                        load.Repaired(where + "/" + m.key(), m.value(), "a member the record does not know; left out");
                if (v.contains("delivered")) {
                    const Json& d = v["delivered"];
                    // The loose read accepts forms that the strict one below refuses. Such a value
                    // is kept but still reported as repaired, so the save at the end writes it
                    // back as a plain integer.
                    std::optional<int32_t> n = record_json::ReadInt32Loose(d);
                    if (!n || *n < 0) {
                        load.Repaired(where + "/delivered", d, "not a count; read as 0");
                        n = 0;
                    } else if (!record_json::ReadInt32(d)) {
                        load.Repaired(where + "/delivered", d, "read as " + std::to_string(*n));
                    }
                    entry.delivered = *n;
                }
                if (v.contains("new")) {
                    const Json& isNew = v["new"];
                    if (isNew.is_boolean()) {
                        entry.isNew = isNew.get<bool>();
                    } else {
                        // Better shown once more than never.
                        load.Repaired(where + "/new", isNew, "not true or false; read as true");
                        entry.isNew = true;
                    }
                }
                // The first entry with a key wins; FindEntry relies on keys being unique.
                if (data->FindEntry(entry.key)) {
                    load.Drop(where, v, "repeats an entry");
                    continue;
                }
                data->entries_.push_back(std::move(entry));
            }
        }
    }
    if (json->contains("paid")) {
        const Json& paid = (*json)["paid"];
        if (!paid.is_array()) {
            load.Drop("\"paid\"", paid, "is not a list");
        } else {
            for (size_t i = 0; i < paid.size(); ++i) {
                const std::string where = "paid row " + std::to_string(i);
                if (!paid[i].is_string() || !IsRowKey(paid[i].get<std::string>())) {
                    load.Drop(where, paid[i], "names no row");
                    continue;
                }
                const std::string row = paid[i].get<std::string>();
                if (data->IsPaid(row)) {
                    load.Drop(where, paid[i], "repeats a row");
                    continue;
                }
                // Added directly, since MarkPaid would save the half-read album after each row.
                data->paid_.push_back(row);
            }
        }
    }
    // One fault is enough to rewrite the record. The text as it was read is handed over for
    // keeping before Save replaces it.
    if (load.dropped > 0) {
        prefs.KeepRecordCopy(PersistenceKey::Album, text, load.dropped);
        data->Save();
    }
    return data;
}

AlbumData::Entry* AlbumData::FindEntry(const std::string& key) {
    for (Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

const AlbumData::Entry* AlbumData::FindEntry(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

bool AlbumData::IsMet(const std::string& entry) const {
    return FindEntry(entry) != nullptr;
}

int32_t AlbumData::Delivered(const std::string& entry) const {
    const Entry* e = FindEntry(entry);
    return e ? e->delivered : 0;
}

bool AlbumData::IsNew(const std::string& entry) const {
    const Entry* e = FindEntry(entry);
    return e && e->isNew;
}

bool AlbumData::HasNew() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.isNew; });
}

bool AlbumData::IsPaid(const std::string& row) const {
    return std::find(paid_.begin(), paid_.end(), row) != paid_.end();
}

std::vector<std::string> AlbumData::MetEntries() const {
    std::vector<std::string> keys;
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

// A count of 0 still puts the key in the tally, so Commit creates the entry without adding a
// delivery.
void AlbumData::Meet(const std::string& entry) {
    CountDelivered(entry, 0);
}

// Adds to the pending tally only: IsMet and Delivered do not see the change until Commit. An
// invalid key or a negative count is logged and changes nothing.
void AlbumData::CountDelivered(const std::string& entry, int32_t count) {
    if (!IsEntryKey(entry) || count < 0) {
        Debugger::LogError("album: \"" + entry + "\" is no entry to count");
        return;
    }
    for (auto& [key, n] : tally_)
        if (key == entry) {
            // The sum is made in 64 bits and capped, so a count at 2147483647 stays there instead
            // of overflowing.
            n = int32_t(std::min<int64_t>(int64_t(n) + count, std::numeric_limits<int32_t>::max()));
            return;
        }
    tally_.emplace_back(entry, count);
}

// Moves the tally into the entries and saves once for all of them. For example, Meet followed by
// CountDelivered with 3 on an unmet key leaves one new entry with 3 delivered. With an empty tally
// nothing is written.
void AlbumData::Commit() {
    if (tally_.empty()) return;
    for (const auto& [key, count] : tally_) {
        Entry* e = FindEntry(key);
        if (!e) {
            // Only an entry created here is flagged new; one already met keeps its flag, so
            // further deliveries do not announce it again.
            entries_.push_back(Entry{key, 0, true});
            e = &entries_.back();
        }
        e->delivered = int32_t(std::min<int64_t>(int64_t(e->delivered) + count, std::numeric_limits<int32_t>::max()));
    }
    tally_.clear();
    Save();
}

void AlbumData::MarkAllSeen() {
    bool any = false;
    for (Entry& e : entries_) {
        // The flag is noted before it is cleared, so the store is written only if something was
        // new.
        any = any || e.isNew;
        e.isNew = false;
    }
    if (any) Save();
}

// True only the first time a valid row is marked, and by then the mark has been handed to the
// store. A caller can tie a reward to that result; an unknown or already paid row gives false.
// Whether the row is complete is not checked here.
bool AlbumData::MarkPaid(const std::string& row) {
    if (!IsRowKey(row) || IsPaid(row)) return false;
    paid_.push_back(row);
    Save();
    return true;
}

// Writes the layout that GetLocalData reads: "met" maps each entry key to its members, with "new"
// present only when true, and "paid" lists the row keys. Any member added here must also be
// accepted by the loader, or the next load reports it and leaves it out.
std::string AlbumData::AlbumJson() const {
    Json met = Json::object();
    for (const Entry& e : entries_) {
        Json entry = Json::object();
        entry["delivered"] = e.delivered;
        if (e.isNew) entry["new"] = true;
        met[e.key] = std::move(entry);
    }
    Json json = Json::object();
    json["met"] = std::move(met);
    json["paid"] = paid_;
    return json.dump();
}

void AlbumData::Save() const {
    prefs_->SaveData(PersistenceKey::Album, AlbumJson());
}

}  // namespace pellorin
