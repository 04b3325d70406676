// Fuzz target: the stored records as the game reads them back from the preferences store. The input
// is a few stored values, one a line, "KEY=TEXT" (a string, as the JSON records are stored),
// "KEY:int=N" or "KEY:float=X", written over an existing player's store (every "isNew…" marker set);
// then every record is loaded: profile, farm, offline account, level stars, album, check-in and tutorial.
// Damage must be kept aside or dropped, never crash; and what a loaded record writes back must read
// back as the same record, without new damage.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/AlbumData.h"
#include "game/data/CheckInData.h"
#include "game/data/FarmData.h"
#include "game/data/LevelStarsData.h"
#include "game/data/OfflineData.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/TutorialData.h"
#include "game/data/UserData.h"
#include "game/settings/SettingsLoader.h"

using namespace pellorin;
using K = PersistenceKey;

namespace {

// One database serves the whole process, opened on first use, so values outlive an input until the
// next DeleteAll.
PlayerPrefsGame& Prefs() {
    static PlayerPrefsGame prefs(engine::PrefsStore::Open(fuzz::ScratchDir() / "prefs.sqlite3"));
    return prefs;
}

engine::PrefsStore& Store() {
    return Prefs().Store();
}

const ProfileSettings& Profile() {
    static const ProfileSettings profile = [] {
        SettingsBundle b = LoadSettingsBundle(engine::AssetRoot(fuzz::AssetsDir()), true);
        return ProfileSettings{b.citySetting, b.gameSetting->userDefault, b.goldStoreSetting};
    }();
    return profile;
}

// Splits at the first '=', so "a=b=c" stores "b=c" under "a". A line without '=' or with an empty
// key is dropped.
void StoreLine(std::string_view line) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return;
    std::string key(line.substr(0, eq));
    std::string text(line.substr(eq + 1));
    // Tests for the type suffix and, when it is there, cuts it off the key: "Gold:int=12" becomes
    // SetInt("Gold", 12). The key must be longer than the suffix, so ":int=5" stays a string under
    // the key ":int".
    auto kind = [&](const char* suffix) {
        std::string_view s(suffix);
        if (key.size() <= s.size() || key.compare(key.size() - s.size(), s.size(), s) != 0) return false;
        key.resize(key.size() - s.size());
        return true;
    };
    char* end = nullptr;
    errno = 0;
    if (kind(":int")) {
        long long v = std::strtoll(text.c_str(), &end, 10);
        // No digits leaves `end` at the start, and errno reports overflow of long long; the range
        // test comes before the narrowing cast. "3000000000" is dropped, while "12abc" stores 12
        // because trailing text is allowed.
        if (end != text.c_str() && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) Store().SetInt(key, int32_t(v));
    } else if (kind(":float")) {
        float v = std::strtof(text.c_str(), &end);
        // Only unparsable text is dropped. strtof also accepts "inf" and "nan", so non-finite
        // values are passed to the store too.
        if (end != text.c_str()) Store().SetFloat(key, v);
    } else {
        Store().SetString(key, text);
    }
}

// Counts the entries whose key ends in DamagedSuffix. The 8 must stay equal to that suffix's
// length: with another length no key would match, the count would stay 0 and RoundTrip would no
// longer notice new damage.
size_t DamagedCount() {
    size_t n = 0;
    for (const auto& e : Store().Entries())
        if (e.key.size() > 8 && e.key.compare(e.key.size() - 8, 8, PlayerPrefsGame::DamagedSuffix) == 0) ++n;
    return n;
}

// The record's own text, stored and loaded again, gives the same text and keeps nothing aside.
template <class Load, class Text>
void RoundTrip(const char* what, K key, const std::string& text, Load load, Text textOf) {
    Prefs().SaveData(key, text);
    // Counted after the save and before the load, so damage already kept aside from the fuzzed
    // input is not blamed on this reload.
    const size_t damagedBefore = DamagedCount();
    const std::string again = textOf(*load());
    if (again != text) fuzz::Finding(std::string(what) + " written as " + text + " reads back as " + again);
    if (DamagedCount() != damagedBefore)
        fuzz::Finding(std::string(what) + " written as " + text + " is taken for damage when read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetStderrEnabled(false), true);
    (void)quiet;
    const ProfileSettings& profile = Profile();
    // The order matters: clearing makes each input independent of the previous one, and the
    // markers go in before the input's lines so that a line can still overwrite them.
    Store().DeleteAll();
    for (K marker : {K::isNewUser, K::isNewOffline, K::isNewFarm, K::isNewTutorial, K::isNewCheckIn})
        Prefs().SaveData(marker, false);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        size_t nl = input.find('\n');
        StoreLine(input.substr(0, nl));
        // Without a newline, nl is npos and substr above took the whole rest. npos + 1 would wrap
        // to 0, remove nothing and loop forever, so that case removes everything left.
        input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
    }

    try {
        // Every record is loaded from the fuzzed store before the first RoundTrip overwrites a
        // key. The check-in and tutorial results are discarded: for them the test is only that
        // loading does not throw or crash.
        auto user = UserData::GetLocalData(Prefs(), profile);
        auto farm = FarmData::GetLocalData(Prefs());
        auto offline = OfflineData::GetLocalData(Prefs());
        auto stars = LevelStarsData::GetLocalData(Prefs());
        auto album = AlbumData::GetLocalData(Prefs());
        CheckInData::GetLocalData(Prefs());
        TutorialData::GetLocalData(Prefs());

        // The text saved comes from the loaded record, not from the input, so it must be accepted
        // as it is, whatever the input held.
        RoundTrip("the farm", K::AnimalRecord, farm->AnimalRecordJson(), [] { return FarmData::GetLocalData(Prefs()); },
                  [](const FarmData& d) { return d.AnimalRecordJson(); });
        RoundTrip("the level stars", K::LevelStars, stars->StarsJson(), [] { return LevelStarsData::GetLocalData(Prefs()); },
                  [](const LevelStarsData& d) { return d.StarsJson(); });
        RoundTrip("the album", K::Album, album->AlbumJson(), [] { return AlbumData::GetLocalData(Prefs()); },
                  [](const AlbumData& d) { return d.AlbumJson(); });
        RoundTrip("the seed account", K::RevenueSeeds, offline->RevenueSeedsJson(),
                  [] { return OfflineData::GetLocalData(Prefs()); }, [](const OfflineData& d) { return d.RevenueSeedsJson(); });
        // The unlocked levels, weapon levels, bought seeds and truck skins are all parts of
        // UserData, so each of their checks reloads the whole user and compares one text.
        auto reloadUser = [&profile] { return UserData::GetLocalData(Prefs(), profile); };
        RoundTrip("the unlocked levels", K::UnlockedCityLevel, user->UnlockedCityLevelJson(), reloadUser,
                  [](const UserData& d) { return d.UnlockedCityLevelJson(); });
        RoundTrip("the weapon levels", K::SkillsLevel, user->SkillsLevelJson(), reloadUser,
                  [](const UserData& d) { return d.SkillsLevelJson(); });
        RoundTrip("the bought seeds", K::BoughtSeeds, user->BoughtSeedsJson(), reloadUser,
                  [](const UserData& d) { return d.BoughtSeedsJson(); });
        // The skins are compared only when the loaded user has a CarSkin.
        if (user->CarSkin())
            RoundTrip("the truck skins", K::UnlockCarSkins, user->CarSkinJson(), reloadUser,
                      [](const UserData& d) { return d.CarSkinJson(); });
    } catch (const std::exception& e) {
        // Caught by reference, so typeid names the exception's actual class rather than
        // std::exception.
        fuzz::Finding(std::string("loading the records threw ") + typeid(e).name() + ": " + e.what());
    }
    return 0;
}
