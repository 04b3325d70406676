#pragma once
// A returning player's store for tests that are not about the first run: the opening story played and
// every lesson of the tutorial done, so no story, overlay or in-level guide gets in the way.
#include "game/data/PlayerPrefsGame.h"

namespace pellorin::testing {

// Writes into `prefs`, in the key variant of its test mode; a store that already has a tutorial record
// is left as it is.
inline void MarkOnboardingSeen(PlayerPrefsGame& prefs) {
    using K = PersistenceKey;
    if (!prefs.GetDataBoolean(K::isNewTutorial).IsEmpty()) return;
    prefs.SaveData(K::PlayStory, int32_t(0));
    prefs.SaveData(K::isNewTutorial, false);
    for (K k : {K::TutorialFarm_1, K::TutorialFarm_2, K::TutorialFarm_3, K::TutorialFarm_4, K::TutorialMain_1,
                K::TutorialMain_2, K::TutorialMain_3, K::TutorialMain_4, K::TutorialGame_1, K::TutorialGame_2,
                K::TutorialGame_3, K::TutorialGame_4, K::TutorialGame_5, K::TutorialWeapon_1})
        prefs.SaveData(k, false);
    prefs.SaveData(K::ClickCheckIn, true);
    prefs.SaveData(K::PlayTimes, int32_t(0));
}

}  // namespace pellorin::testing
