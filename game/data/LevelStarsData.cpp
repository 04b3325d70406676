/*
 * Turns the stored star text into a city → level → stars map and back. Loading fills the map
 * directly and checks each entry, so it writes at most once, at the end, and only when something
 * had to be repaired. After that RecordStars is the way in: it changes the map and stores the
 * whole record again, while GetStars only reads.
 */
#include "game/data/LevelStarsData.h"

#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/RecordJson.h"
#include "game/data/UserData.h"

namespace pellorin {

namespace {

using record_json::Json;

// Counts through `dropped` as well as logging, because a count above 0 is what makes the loader
// keep the old text and save. Skipping the entry is left to the caller's `continue`.
void LogDroppedEntry(const PlayerPrefsGame& prefs, int& dropped, const std::string& where, const Json& value, const std::string& why) {
    ++dropped;
    Debugger::LogError("stored record " + prefs.KeyText(PersistenceKey::LevelStars) + ": entry " +
                      where + " " + why + "; it is dropped. Entry: " + value.dump());
}

}  // namespace

// `profile` is called only when no text is stored, so a normal load does not touch the user
// record.
std::shared_ptr<LevelStarsData> LevelStarsData::GetLocalData(PlayerPrefsGame& prefs,
                                                             const std::function<const UserData*()>& profile) {
    auto data = std::make_shared<LevelStarsData>(prefs);
    const std::string text = prefs.GetDataStr(PersistenceKey::LevelStars, PlayerPrefsGame::DefaultStr);
    if (PlayerPrefsGame::IsEmpty(text)) {
        // Nothing stored: no level passed yet, or the record was lost; then the profile shows the
        // levels passed, each worth at least one star.
        const UserData* user = profile ? profile() : nullptr;
        if (!user) return data;
        for (const auto& [city, level] : user->PassedLevels()) data->stars_[city].Set(level, 1);
        // A profile without passed levels is a new player: the record stays empty and nothing is
        // written.
        if (data->stars_.empty()) return data;
        prefs.RepairMissing(PersistenceKey::LevelStars, data->StarsJson(),
                            "a profile with levels passed (each passed level gets 1 star)");
        return data;
    }
    // On failure ParseRecord has already put the text aside, so the save below may overwrite it
    // with {}.
    auto json = prefs.ParseRecord(PersistenceKey::LevelStars, text, true);
    if (!json) {
        data->Save();
        return data;
    }
    int dropped = 0;
    for (auto city = json->begin(); city != json->end(); ++city) {
        auto cityId = record_json::ParseIdKey(city.key());
        if (!cityId || *cityId < 0) {
            LogDroppedEntry(prefs, dropped, "\"" + city.key() + "\"", city.value(), "has no city id for a key");
            continue;
        }
        if (!city.value().is_object()) {
            LogDroppedEntry(prefs, dropped, "\"" + city.key() + "\"", city.value(), "is not an object");
            continue;
        }
        for (auto level = city.value().begin(); level != city.value().end(); ++level) {
            const std::string where = "\"" + city.key() + "\"/\"" + level.key() + "\"";
            auto levelId = record_json::ParseIdKey(level.key());
            if (!levelId || *levelId < 0) {
                LogDroppedEntry(prefs, dropped, where, level.value(), "has no level id for a key");
                continue;
            }
            std::optional<int32_t> stars = record_json::ReadInt32Loose(level.value());
            // True when only the loose reading finds a valid number. The entry is kept, but
            // counting it in `dropped` forces the rewrite that stores it as a number.
            if (stars && *stars >= 1 && *stars <= kMaxStars && !record_json::ReadInt32(level.value())) {
                // "2" or 2.0: the stars it names, stored again as a number.
                ++dropped;
                Debugger::LogError("stored record " + prefs.KeyText(PersistenceKey::LevelStars) + ": entry " + where +
                                  " holds " + level.value().dump() + ", read as " + std::to_string(*stars) + " stars");
            }
            if (!stars || *stars < 1 || *stars > kMaxStars) {
                LogDroppedEntry(prefs, dropped, where, level.value(), "is not 1 to 3 stars");
                continue;
            }
            // Stored stars are 1 to 3, so 0 can only mean absent and GetStars serves as the test
            // for repeats. The first entry read wins.
            if (data->GetStars(*cityId, *levelId) != 0) {
                LogDroppedEntry(prefs, dropped, where, level.value(), "repeats a level id");
                continue;
            }
            data->stars_[*cityId].Set(*levelId, *stars);
        }
    }
    if (dropped > 0) {
        // The original text is copied before Save replaces it with the cleaned map.
        prefs.KeepRecordCopy(PersistenceKey::LevelStars, text, dropped);
        data->Save();
    }
    return data;
}

int32_t LevelStarsData::GetStars(int32_t cityId, int32_t levelId) const {
    // Find, unlike operator[], adds no empty city when asked about an unknown one.
    const OrderedIntMap<int32_t>* city = stars_.Find(cityId);
    if (!city) return 0;
    const int32_t* stars = city->Find(levelId);
    return stars ? *stars : 0;
}

bool LevelStarsData::RecordStars(int32_t cityId, int32_t levelId, int32_t stars) {
    if (stars < 1 || stars > kMaxStars || cityId < 0 || levelId < 0) return false;
    // An unpassed level counts as 0, so 1 star is enough to enter it. With 2 stored, another 2
    // returns false and 3 is saved. Both checks come before operator[], which would create the
    // city's entry.
    if (stars <= GetStars(cityId, levelId)) return false;
    stars_[cityId].Set(levelId, stars);
    Save();
    return true;
}

std::string LevelStarsData::StarsJson() const {
    Json json = Json::object();
    for (const auto& [cityId, levels] : stars_) {
        Json city = Json::object();
        for (const auto& [levelId, stars] : levels) city[std::to_string(levelId)] = stars;
        json[std::to_string(cityId)] = std::move(city);
    }
    return json.dump();
}

void LevelStarsData::Save() const {
    // Inside an open SaveScope the write waits until the outermost scope ends.
    prefs_->SaveData(PersistenceKey::LevelStars, StarsJson());
}

}  // namespace pellorin
