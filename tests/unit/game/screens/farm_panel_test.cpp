/*
 * Drives the farm screen and the offline-income screen inside a booted game, pressing buttons by
 * name, stepping frames and then reading the result from widgets, gold and farm state. OpenFarm
 * has to succeed before a row is read, because the row helpers work on the panel it returns. Buy
 * presses a row's button only after the button has had time to follow the gold. Tests set the gold
 * directly, so they decide what is affordable before they purchase. The offline test boots to the
 * main screen but opens its panel straight through the UI manager.
 */
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameFarm.h"
#include "game/screens/menus/FarmPanel.h"
#include "game/screens/menus/OfflinePanel.h"
#include "game/screens/common/RewardPanel.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

namespace {
class FarmScreen : public MenusFixture {
  protected:
    // The farm screen, reached from the main screen's button through the curtain.
    FarmPanel* OpenFarm() {
        // A failed step yields null instead of a fatal failure, so callers must assert the
        // returned panel before using it.
        if (!BootToMain()) return nullptr;
        if (!Press("MainPanel", "BtnFarm")) return nullptr;
        // The panel is looked up only after the curtain has had frames to run; the press alone
        // does not put the farm on screen.
        Frames(90);
        return dynamic_cast<FarmPanel*>(Shown("FarmPanel"));
    }
    // An index past the last row gives null rather than reading outside the vector.
    UIFarmAnimal* Row(FarmPanel* farm, size_t i) {
        return i < farm->UIAnimals.size() ? farm->UIAnimals[i].Get() : nullptr;
    }
    std::string RowText(UIFarmAnimal* row, const char* child) {
        auto* t = ScriptUtils::GetChildComponetScript<engine::UiText>(&row->Owner(), child);
        return t ? t->Text() : "<none>";
    }
    bool RowActive(UIFarmAnimal* row, const char* child) {
        // A child that cannot be found counts as inactive.
        engine::SceneObject* o = ScriptUtils::FindTheChildNode(&row->Owner(), child);
        return o && o->ActiveInHierarchy();
    }
    GameFarm& Farm() { return GameFarm::Of(World()); }
    // Presses the row's buy button as a click does, and lets the screen react.
    bool Buy(UIFarmAnimal* row) {
        Frames(7);  // the buy button follows the gold every 0.1 s
        bool pressed = row->BtnBuy && row->BtnBuy->Press();
        Frames(2);
        return pressed;
    }
};
}  // namespace

TEST_F(FarmScreen, OpensFromTheMainScreenWithARowPerAnimalAndTheGoldOnTheRight) {
    FarmPanel* farm = OpenFarm();
    ASSERT_NE(farm, nullptr);
    EXPECT_FALSE(Ui().IsShown("MainPanel"));
    EXPECT_TRUE(Ui().IsShown("GoldPanel"));
    // Rows and animals share one index, so the loop below may compare row i with animal i.
    ASSERT_EQ(farm->UIAnimals.size(), Farm().GetAllAnimal().size());
    ASSERT_GE(farm->UIAnimals.size(), 6u);
    for (size_t i = 0; i < farm->UIAnimals.size(); ++i) {
        UIFarmAnimal* row = Row(farm, i);
        ASSERT_NE(row, nullptr);
        const FarmAnimal& animal = Farm().GetAnimal(int32_t(i));
        EXPECT_EQ(RowText(row, "TxtName"), animal.name);
        EXPECT_FALSE(RowActive(row, "Sign")) << "nothing owned yet";
        // UnlockLevel counts from zero while the label counts from one: a value of 4 reads "关卡 5
        // 解锁".
        if (!Farm().AnimalIsUnlock(animal)) {
            // Locked: the level that unlocks it, no price.
            EXPECT_EQ(RowText(row, "TxtUnlock"), "关卡 " + std::to_string(animal.UnlockLevel + 1) + " 解锁");
            EXPECT_FALSE(RowActive(row, "PriceGroup"));
            EXPECT_TRUE(RowActive(row, "TxtUnlock"));
        }
    }
    EXPECT_TRUE(Farm().AnimalIsUnlock(0)) << "the first animal is for sale from the start";
    // Back through the curtain.
    ASSERT_TRUE(Press("FarmPanel", "BtnMain"));
    Frames(90);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_FALSE(Ui().IsShown("FarmPanel"));
}

TEST_F(FarmScreen, TheFirstAnimalIsAnnouncedAsYoungAndTheGrowthStageWhenItChanges) {
    FarmPanel* farm = OpenFarm();
    ASSERT_NE(farm, nullptr);
    UIFarmAnimal* row = Row(farm, 0);
    ASSERT_NE(row, nullptr);
    const FarmAnimal animal = Farm().GetAnimal(0);
    // With a threshold of 1 the first purchase would already reach the second stage, and the two
    // announcements could not be told apart.
    ASSERT_GT(animal.num_stage2, 1);
    User().SetGold(1e7f);

    ASSERT_TRUE(Buy(row));
    EXPECT_EQ(Farm().GetAnimalCount(0), 1);
    auto* reward = dynamic_cast<RewardPanel*>(Shown("RewardPanel"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->RewardText->Text(), "幼年期");
    EXPECT_TRUE(RowActive(row, "Sign"));
    EXPECT_EQ(RowText(row, "TxtNum"), "1");
    EXPECT_NE(Farm().AnimalTimer(0), nullptr) << "the income cycle runs";
    // The first announcement must be closed here, or the check after the loop would find it still
    // open.
    Ui().ClosePanel("RewardPanel");
    Frames(2);

    // Up to the count of the second stage: the purchase that reaches it announces it.
    while (Farm().GetAnimalCount(0) < animal.num_stage2 - 1) ASSERT_TRUE(Buy(row));
    EXPECT_FALSE(Ui().IsShown("RewardPanel")) << "a purchase within a stage announces nothing";
    // With num_stage2 at 10, the loop stops at 9 owned and this purchase makes the tenth.
    ASSERT_TRUE(Buy(row));
    EXPECT_EQ(Farm().GetAnimalStage(0), AnimalStage::Stage2);
    reward = dynamic_cast<RewardPanel*>(Shown("RewardPanel"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->RewardText->Text(), "成长期");
    EXPECT_TRUE(HasEvent("engine", "Buy Chicken"));
    EXPECT_TRUE(HasEvent("attribution", "event_1"));
}

TEST_F(FarmScreen, APurchaseWithoutTheGoldShakesTheButtonAndTakesNothing) {
    FarmPanel* farm = OpenFarm();
    ASSERT_NE(farm, nullptr);
    UIFarmAnimal* row = Row(farm, 0);
    ASSERT_NE(row, nullptr);
    User().SetGold(0.0f);
    Frames(7);
    EXPECT_FALSE(row->BtnBuy->Interactable()) << "the button follows the gold";
    // Calls the handler directly, past the disabled button, so that the handler's own refusal is
    // what gets tested.
    row->BtnBuyOnClick();
    EXPECT_EQ(Farm().GetAnimalCount(0), 0);
    EXPECT_FLOAT_EQ(User().Gold(), 0.0f);
    EXPECT_TRUE(engine::TweenSystem::Of(World()).IsTweening(&row->BtnBuy->Owner()));
    EXPECT_FALSE(Ui().IsShown("RewardPanel"));
}

TEST_F(FarmScreen, OfflineIncomeShowsItsFiguresAndTheVideoPaysTwiceItOncePerOpening) {
    ASSERT_NE(BootToMain(), nullptr);
    auto* offline = Ui().OpenPanel<OfflinePanel>();
    ASSERT_NE(offline, nullptr);
    // 3725 s is 1 × 3600 + 2 × 60 + 5, hence one hour, two minutes and five seconds in the text.
    offline->SetData(100.0f, 3725.0f);
    EXPECT_EQ(Text("OfflinePanel", "TxtIncome"), "100");
    EXPECT_EQ(Text("OfflinePanel", "TxtOfflineDuration"), "1时2分5秒");
    User().SetGold(100.0f);  // the income is credited before the screen opens

    offline->RewardBackHandler(true, 1, "Coin");
    offline->RewardBackHandler(true, 1, "Coin");  // a second report of the same video
    Frames(2);
    // 100 already credited plus twice 100 makes 300; paying the second report as well would make
    // 500.
    EXPECT_FLOAT_EQ(User().Gold(), 300.0f);
    EXPECT_FALSE(Ui().IsShown("OfflinePanel"));
    auto* reward = dynamic_cast<RewardPanel*>(Shown("RewardPanel"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->RewardTextNum->Text(), "200");
    Ui().ClosePanel("RewardPanel");

    // A reward that arrives while the screen is closed pays nothing at its next opening.
    offline->RewardBackHandler(true, 1, "Coin");
    Frames(2);
    offline = Ui().OpenPanel<OfflinePanel>();
    offline->SetData(50.0f, 60.0f);
    Frames(2);
    // A report kept from the closed time would have raised the gold above 300 within these two
    // frames.
    EXPECT_FLOAT_EQ(User().Gold(), 300.0f);
    ASSERT_TRUE(Press("OfflinePanel", "BtnGet"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("OfflinePanel"));
    EXPECT_FLOAT_EQ(User().Gold(), 300.0f) << "collecting adds nothing: the income was credited already";
}
