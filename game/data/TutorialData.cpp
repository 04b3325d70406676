/*
 * Keeps the lesson flags and the level count in memory and mirrors changes into the preference
 * store. GetLocalData either loads the stored record or, when no marker is found or repaired,
 * hands over to InitTutorialData, which writes a fresh one. After that, each completion method
 * changes its field and saves that one key at once, so there is no separate save step; a field
 * assigned directly stays unsaved.
 */
#include "game/data/TutorialData.h"

#include <limits>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"

namespace pellorin {

namespace {
using K = PersistenceKey;

// An absent or unreadable flag reads as pending, so a damaged key shows a lesson again rather than
// skipping one.
bool Pending(PlayerPrefsGame& prefs, K key) {
    return prefs.GetDataBoolean(key).ToBoolean();
}
}  // namespace

// The caller must pass the flag and key of the same lesson, since nothing here ties them together;
// a mismatch would bring a finished lesson back after the next load.
void TutorialData::Done(bool& flag, K key) {
    flag = false;
    prefs_->SaveData(key, false);
}

std::shared_ptr<TutorialData> TutorialData::GetLocalData(PlayerPrefsGame& prefs,
                                                         const std::function<const UserData*()>& profile) {
    // The marker counts by being present, not by its value, which is saved as false. RepairMarker
    // runs only when it is empty, and a true result keeps the load path; otherwise
    // InitTutorialData overwrites the stored flags and count.
    if (prefs.GetDataBoolean(K::isNewTutorial).IsEmpty() &&
        !prefs.RepairMarker(K::isNewTutorial, {K::PlayTimes, K::ClickCheckIn, K::TutorialMain_1, K::TutorialGame_1},
                            "a tutorial record"))
        return InitTutorialData(prefs);
    auto d = std::make_shared<TutorialData>(prefs);
    d->Farm_1 = Pending(prefs, K::TutorialFarm_1);
    d->Farm_2 = Pending(prefs, K::TutorialFarm_2);
    d->Farm_3 = Pending(prefs, K::TutorialFarm_3);
    d->Farm_4 = Pending(prefs, K::TutorialFarm_4);
    d->Main_1 = Pending(prefs, K::TutorialMain_1);
    d->Main_2 = Pending(prefs, K::TutorialMain_2);
    d->Main_3 = Pending(prefs, K::TutorialMain_3);
    d->Main_4 = Pending(prefs, K::TutorialMain_4);
    d->Game_1 = Pending(prefs, K::TutorialGame_1);
    d->Game_2 = Pending(prefs, K::TutorialGame_2);
    d->Game_3 = Pending(prefs, K::TutorialGame_3);
    d->Game_4 = Pending(prefs, K::TutorialGame_4);
    d->Game_5 = Pending(prefs, K::TutorialGame_5);
    d->Weapon_1 = Pending(prefs, K::TutorialWeapon_1);
    // Inverted flag: absent means not yet collected.
    const IntBoolean click = prefs.GetDataBoolean(K::ClickCheckIn);
    // The empty test is needed because an absent flag reads as true through ToBoolean, as Pending
    // relies on.
    d->ClickCheckIn = !click.IsEmpty() && click.ToBoolean();
    // A missing count is no levels settled (the store's empty marker is not a count).
    const int32_t times = prefs.GetDataInt(K::PlayTimes, PlayerPrefsGame::DefaultInt);
    d->PlayTimes = PlayerPrefsGame::IsEmpty(times) || times < 0 ? 0 : times;
    if (PlayerPrefsGame::IsEmpty(times)) {
        // Every level the profile shows passed was settled once at least.
        const UserData* user = profile ? profile() : nullptr;
        // With 7 levels passed the count becomes 7. Without a profile callback, or when it returns
        // null, the 0 set above stays and is what gets passed to the store.
        if (user) d->PlayTimes = int32_t(user->PassedLevels().size());
        prefs.RepairMissing(K::PlayTimes, d->PlayTimes, "an existing tutorial record (rebuilt from the levels passed)");
    } else if (times < 0) {
        prefs.RepairValue(K::PlayTimes, times, 0, "is negative");
    }
    return d;
}

std::shared_ptr<TutorialData> TutorialData::InitTutorialData(PlayerPrefsGame& prefs) {
    // If the saves below are cut short, the next load finds the marker and reads absent flags at
    // their new-record values, so the lessons still start from the beginning.
    prefs.SaveData(K::isNewTutorial, false);
    auto d = std::make_shared<TutorialData>(prefs);
    prefs.SaveData(K::TutorialFarm_1, d->Farm_1);
    prefs.SaveData(K::TutorialFarm_2, d->Farm_2);
    prefs.SaveData(K::TutorialFarm_3, d->Farm_3);
    prefs.SaveData(K::TutorialFarm_4, d->Farm_4);
    prefs.SaveData(K::TutorialMain_1, d->Main_1);
    prefs.SaveData(K::TutorialMain_2, d->Main_2);
    prefs.SaveData(K::TutorialMain_3, d->Main_3);
    prefs.SaveData(K::TutorialMain_4, d->Main_4);
    prefs.SaveData(K::TutorialGame_1, d->Game_1);
    prefs.SaveData(K::TutorialGame_2, d->Game_2);
    prefs.SaveData(K::TutorialGame_3, d->Game_3);
    prefs.SaveData(K::TutorialGame_4, d->Game_4);
    prefs.SaveData(K::TutorialGame_5, d->Game_5);
    prefs.SaveData(K::TutorialWeapon_1, d->Weapon_1);
    prefs.SaveData(K::ClickCheckIn, d->ClickCheckIn);
    prefs.SaveData(K::PlayTimes, d->PlayTimes);
    return d;
}

void TutorialData::CompleteFarm_1() { Done(Farm_1, K::TutorialFarm_1); }
void TutorialData::CompleteFarm_2() { Done(Farm_2, K::TutorialFarm_2); }
void TutorialData::CompleteFarm_3() { Done(Farm_3, K::TutorialFarm_3); }
void TutorialData::CompleteFarm_4() { Done(Farm_4, K::TutorialFarm_4); }
void TutorialData::CompleteMain_1() { Done(Main_1, K::TutorialMain_1); }
void TutorialData::CompleteMain_2() { Done(Main_2, K::TutorialMain_2); }
void TutorialData::CompleteMain_3() { Done(Main_3, K::TutorialMain_3); }
void TutorialData::CompleteMain_4() { Done(Main_4, K::TutorialMain_4); }
void TutorialData::CompleteGame_1() { Done(Game_1, K::TutorialGame_1); }
void TutorialData::CompleteGame_2() { Done(Game_2, K::TutorialGame_2); }
void TutorialData::CompleteGame_3() { Done(Game_3, K::TutorialGame_3); }
void TutorialData::CompleteGame_4() { Done(Game_4, K::TutorialGame_4); }
void TutorialData::CompleteGame_5() { Done(Game_5, K::TutorialGame_5); }
void TutorialData::CompleteWeapon_1() { Done(Weapon_1, K::TutorialWeapon_1); }

// Done does not fit here: it writes false, while this flag turns true on completion.
void TutorialData::CompleteClickCheckIn() {
    ClickCheckIn = true;
    prefs_->SaveData(K::ClickCheckIn, true);
}

void TutorialData::AddPlayTimers() {
    // At the 32-bit maximum the count stays put, as a signed overflow would be undefined; the save
    // still happens.
    if (PlayTimes < std::numeric_limits<int32_t>::max()) PlayTimes += 1;
    prefs_->SaveData(K::PlayTimes, PlayTimes);
}

}  // namespace pellorin
