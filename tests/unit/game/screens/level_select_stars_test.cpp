// The level select shows every level's best stars: empty slots for a level never passed (the current
// one too), the stored best for the others, nothing on a locked level.
#include <gtest/gtest.h>

#include "game/data/LevelStarsData.h"
#include "game/data/PersistentDataMgr.h"
#include "game/screens/menus/LevelPanel.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

namespace {

// How many of a button's slots show an earned star, read from the button's own objects.
int FilledSlots(ButtonLevel& b) {
    int filled = 0;
    for (int i = 1; i <= 3; ++i) {
        engine::SceneObject* fill = b.Owner().Find("Stars/Star" + std::to_string(i) + "/Fill");
        EXPECT_NE(fill, nullptr) << "slot " << i;
        if (fill && fill->ActiveInHierarchy()) ++filled;
    }
    return filled;
}

}  // namespace

class LevelSelectStars : public MenusFixture {
  protected:
    LevelPanel* OpenLevelSelect() {
        Press("MainPanel", "BtnLevel");
        Frames(2);
        return dynamic_cast<LevelPanel*>(Shown("LevelPanel"));
    }
};

TEST_F(LevelSelectStars, LevelsNeverPassedShowEmptySlotsAndLockedOnesNone) {
    BootToMain();
    // The stars record is loaded first: loaded after the unlock, it would take levels 0 and 1 for passed.
    pellorin::GameServices::Of(World()).GetDataMgr().GetLevelStarsData();
    User().UnlockLevel(2);
    LevelPanel* panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->buttons.size(), 4u);
    for (size_t i = 0; i < panel->buttons.size(); ++i) {
        ButtonLevel& b = *panel->buttons[i].Get();
        EXPECT_EQ(b.Stars(), 0) << i;
        EXPECT_EQ(FilledSlots(b), 0) << i;
        engine::SceneObject* row = b.Owner().Find("Stars");
        ASSERT_NE(row, nullptr);
        // The slots show on every playable level, the current one (2) included.
        EXPECT_EQ(row->ActiveInHierarchy(), i <= 2) << i;
    }
}

TEST_F(LevelSelectStars, ShowTheBestResultOfEachLevel) {
    BootToMain();
    User().UnlockLevel(3);
    LevelStarsData& best = *pellorin::GameServices::Of(World()).GetDataMgr().GetLevelStarsData();
    const int32_t city = pellorin::GameServices::Of(World()).GetCurCity().id;
    best.RecordStars(city, 0, 3);
    best.RecordStars(city, 1, 1);
    best.RecordStars(city, 1, 2);
    best.RecordStars(city, 2, 1);
    // Another city's level 3 is not this city's.
    best.RecordStars(city + 1, 3, 3);
    LevelPanel* panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    const int expected[] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->buttons[size_t(i)]->Stars(), expected[i]) << i;
        EXPECT_EQ(FilledSlots(*panel->buttons[size_t(i)].Get()), expected[i]) << i;
    }

    // A level passed meanwhile shows its stars the next time the select opens.
    ASSERT_TRUE(Press("LevelPanel", "BtnClose"));
    Frames(2);
    best.RecordStars(city, 3, 2);
    panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FilledSlots(*panel->buttons[3].Get()), 2);
}
