#pragma once
// A returning player's store for tests that are not about the first run: the opening story played and
// every lesson of the tutorial done, so no story, overlay or in-level guide gets in the way.
#include "game/data/PlayerPrefsGame.h"

namespace pellorin::testing {

// Writes into the store now open, in the key variant of `testMode`; a store that already has a
// tutorial record is left as it is.
inline void MarkOnboardingSeen(bool testMode) {
    using K = PersistenceKey;
    PlayerPrefsGame::SetTestMode(testMode);
    if (!PlayerPrefsGame::GetDataBoolen(K::isNewTutorial).IsEmpty()) return;
    PlayerPrefsGame::SaveData(K::PlayStory, int32_t(0));
    PlayerPrefsGame::SaveData(K::isNewTutorial, false);
    for (K k : {K::TutorialFarm_1, K::TutorialFarm_2, K::TutorialFarm_3, K::TutorialFarm_4, K::TutorialMain_1,
                K::TutorialMain_2, K::TutorialMain_3, K::TutorialMain_4, K::TutorialGame_1, K::TutorialGame_2,
                K::TutorialGame_3, K::TutorialGame_4, K::TutorialGame_5, K::TutorialWeapon_1})
        PlayerPrefsGame::SaveData(k, false);
    PlayerPrefsGame::SaveData(K::ClickCheckIn, true);
    PlayerPrefsGame::SaveData(K::PlayTimes, int32_t(0));
}

}  // namespace pellorin::testing
