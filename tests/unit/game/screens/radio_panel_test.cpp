/*
 * Checks the radio screen, which offers one randomly drawn prize per opening and grants it when
 * the rewarded video reports back, and the timed event on the main screen that leads to it. The
 * draw is first tried alone with a seeded generator, then through the panel, where curPrize holds
 * the prize that the texts describe and RewardBackHandler pays out. The grant is tied to the
 * opening: repeated reports, and reports that come while the panel is closed, must not pay. The
 * last two tests follow the event's timer through a level and its end on the main screen.
 */
#include "game/screens/menus/RadioPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "game/bootstrap/GameMain.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/economy/RewardOperator.h"
#include "game/features/GameEvent.h"
#include "game/level/GameLogicController.h"
#include "game/settings/GameSetting.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

class RadioScreen : public MenusFixture {
  protected:
    RadioPanel* OpenRadio() {
        auto* radio = Ui().OpenPanel<RadioPanel>();
        Frames(1);
        return radio;
    }
    // This opening's prize, made a gold prize of `count` so that its grant can be counted.
    static void MakeGold(RadioPanel& radio, int32_t count) {
        // Changes the drawn prize in place, so curPrize must hold a value. The offer's texts were
        // written when the panel opened and are not redone here, so compare them before calling
        // this.
        radio.curPrize->type = Prize::PrizeType::Gold;
        radio.curPrize->count = count;
    }
};

TEST(RadioPrizeDraw, AnEmptyListOffersNothingAndEveryPrizeOfAListComesUp) {
    engine::Random random(5);
    // A missing list and an empty one are both answered with no prize, so callers have to test the
    // result before reading it.
    EXPECT_FALSE(RadioPanel::DrawPrize(nullptr, random).has_value());
    EventPrizeSetting none;
    EXPECT_FALSE(RadioPanel::DrawPrize(&none, random).has_value());
    EventPrizeSetting three;
    for (int i = 0; i < 3; ++i) {
        EventPrize p;
        p.id = i;
        three.prizes.push_back(p);
    }
    std::set<int> ids;
    // The fixed seed makes the run repeatable, and 200 draws from three prizes leave practically
    // no chance of one not turning up.
    for (int i = 0; i < 200; ++i) ids.insert(RadioPanel::DrawPrize(&three, random)->id);
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));

    // Only the prizes that give something come up; when none does, any of them.
    ids.clear();
    for (int i = 0; i < 100; ++i)
        ids.insert(RadioPanel::DrawPrize(&three, random, [](const EventPrize& p) { return p.id != 1; })->id);
    // The filter rejects id 1 only, so 0 and 2 must both still come up. In the next case it
    // rejects everything and is then set aside, since an offer with a poor prize is preferred to
    // none.
    EXPECT_EQ(ids, (std::set<int>{0, 2}));
    ids.clear();
    for (int i = 0; i < 200; ++i)
        ids.insert(RadioPanel::DrawPrize(&three, random, [](const EventPrize&) { return false; })->id);
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));
}

TEST_F(RadioScreen, AFarmThatEarnsNothingIsNeverOfferedHoursOrBoostsOfIt) {
    ASSERT_NE(BootToMain(), nullptr);
    // The precondition of the whole test: with no income, hours or boosts of it would be worth
    // nothing, so just gold and skins may be offered.
    ASSERT_EQ(GameServices::Of(World()).GetGameFarm().CalcIncomePerSecond(), 0.0f);
    // A new prize is drawn at each opening, so the panel is closed and reopened 40 times to give
    // an unwanted type the chance to appear.
    for (int i = 0; i < 40; ++i) {
        RadioPanel* radio = OpenRadio();
        ASSERT_NE(radio, nullptr);
        ASSERT_TRUE(radio->curPrize.has_value());
        EXPECT_TRUE(radio->curPrize->type == Prize::PrizeType::Gold || radio->curPrize->type == Prize::PrizeType::CarSkin)
            << "offered prize type " << int(radio->curPrize->type) << ": " << radio->curPrize->content_1;
        Ui().ClosePanel<RadioPanel>();
        Frames(1);
    }
}

TEST_F(RadioScreen, TheOfferShowsTheDrawnPrizeAndTheVideoGrantsItOncePerOpening) {
    ASSERT_NE(BootToMain(), nullptr);
    RadioPanel* radio = OpenRadio();
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(radio->curPrize.has_value());
    EXPECT_EQ(Text("RadioPanel", "ProposalContent"), radio->curPrize->content_1);
    EXPECT_EQ(Text("RadioPanel", "ResultContent"), radio->curPrize->content_2);
    EXPECT_TRUE(Active("RadioPanel", "ProposalPanel"));
    EXPECT_FALSE(Active("RadioPanel", "ResultPanel"));
    EXPECT_TRUE(radio->BtnAds->IsInteractable());

    // Done after the texts were compared, since it changes the prize behind them.
    MakeGold(*radio, 500);
    User().SetGold(100.0f);
    radio->RewardBackHandler(true, 1, "Coin");
    radio->RewardBackHandler(true, 1, "Coin");  // a second report of the same video
    Frames(2);
    // 100 + 500 = 600; had the second report paid as well, the balance would be 1100.
    EXPECT_FLOAT_EQ(User().Gold(), 600.0f);
    EXPECT_FALSE(Active("RadioPanel", "ProposalPanel"));
    EXPECT_TRUE(Active("RadioPanel", "ResultPanel"));
    EXPECT_FALSE(radio->BtnAds->IsInteractable());
    ASSERT_TRUE(Press("RadioPanel", "BtnLeave"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("RadioPanel"));

    // A reward that arrives while the screen is closed pays nothing at its next opening.
    radio->RewardBackHandler(true, 1, "Coin");
    Frames(1);
    radio = OpenRadio();
    // Made a gold prize again so that a late payment would show: the balance would rise from 600
    // to 1100.
    MakeGold(*radio, 500);
    Frames(2);
    EXPECT_FLOAT_EQ(User().Gold(), 600.0f);
    EXPECT_TRUE(Active("RadioPanel", "ProposalPanel"));
    // Leaving by either button grants nothing.
    ASSERT_TRUE(Press("RadioPanel", "BtnClose"));
    Frames(2);
    EXPECT_FALSE(Ui().IsShown("RadioPanel"));
    EXPECT_FLOAT_EQ(User().Gold(), 600.0f);
    EXPECT_TRUE(HasEvent("attribution", "event_12"));
}

TEST_F(RadioScreen, AnOfferOfHoursOfIncomeStatesTheGoldBeforeAndAfter) {
    ASSERT_NE(BootToMain(), nullptr);
    // A farm that earns: a first chicken.
    User().SetGold(10000.0f);
    // One animal is enough to lift the income above zero, which allows prizes measured in hours of
    // income to be drawn.
    GameServices::Of(World()).GetGameFarm().BuyAnimal(User(), 0, 1);
    ASSERT_GT(GameServices::Of(World()).GetGameFarm().CalcIncomePerSecond(), 0.0f);
    RadioPanel* radio = nullptr;
    // The draw is random: open until the hours of income come up.
    for (int i = 0; i < 100; ++i) {
        radio = OpenRadio();
        ASSERT_NE(radio, nullptr);
        ASSERT_TRUE(radio->curPrize.has_value());
        // Leaves the loop before the close below, so the panel with the wanted prize is still open
        // for the rest of the test.
        if (radio->curPrize->type == Prize::PrizeType::Offline) break;
        Ui().ClosePanel<RadioPanel>();
        Frames(1);
    }
    // Also catches the case where 100 openings went by without such a prize.
    ASSERT_EQ(radio->curPrize->type, Prize::PrizeType::Offline);
    const std::string offer = Text("RadioPanel", "TxtProposalReward");
    const RewardTarget target = RewardTarget::Of(World());
    // The amount is cut to whole gold before formatting, as in the offer's text; a fraction left
    // in could give a different string.
    const std::string gold =
        ProjectHelper::ShowNumber(std::floor(OfflineRewardOperator::Gold(*radio->curPrize, target)), true);
    EXPECT_NE(offer.find(gold + "金币"), std::string::npos) << offer;
    const float before = User().Gold();
    radio->RewardBackHandler(true, 1, "Coin");
    Frames(2);
    // Compared with a small tolerance, since the difference of two float balances need not be
    // exact.
    EXPECT_NEAR(User().Gold() - before, OfflineRewardOperator::Gold(*radio->curPrize, target), 0.5f);
    // The result must repeat the offer word for word. Worked out anew from the raised balance, it
    // would count the reward twice.
    EXPECT_EQ(Text("RadioPanel", "TxtResultReward"), offer);
}

TEST_F(RadioScreen, AnOfferStandsStillWhileALevelRuns) {
    ASSERT_NE(BootToMain(), nullptr);
    GameEventManager* events = engine::ServiceRegistry::Of(World()).FindObject<pellorin::GameEventManager>();
    ASSERT_NE(events, nullptr);
    events->CreatEvent();
    Frames(1);
    ASSERT_NE(events->OverTimer.Get(), nullptr);
    EXPECT_EQ(events->OverTimer->status, TimerStatus::playing);
    GameLogicController* level = GameMain::Of(World())->GetLogicController();
    ASSERT_NE(level, nullptr);
    level->StartGame(0);
    Frames(2);
    EXPECT_EQ(events->OverTimer->status, TimerStatus::pausing);
    // Read once the timer is already pausing, so that the 120 frames that follow must leave it
    // exactly where it is.
    const float left = events->OverTimer->countdown;
    Frames(120);
    EXPECT_FLOAT_EQ(events->OverTimer->countdown, left);
    // Given up, the level lets the offer count on.
    level->AbandonGame();
    Frames(2);
    EXPECT_EQ(events->OverTimer->status, TimerStatus::playing);
    // The status alone would not prove that time passes again, so the countdown must also have
    // dropped below the value held during the level.
    EXPECT_LT(events->OverTimer->countdown, left);
}

TEST_F(RadioScreen, TheMainScreenForgetsAnEventOnceItIsOver) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    GameEventManager* events = engine::ServiceRegistry::Of(World()).FindObject<pellorin::GameEventManager>();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->Enable());
    events->CreatEvent();
    Frames(1);
    ASSERT_NE(events->CurEvent(), nullptr);
    // The main screen keeps its own pointer to the event, and it must be the manager's current
    // one.
    EXPECT_EQ(main->curEvent, events->CurEvent());
    EXPECT_TRUE(Active("MainPanel", "ImgNew"));
    // Taking it opens the radio and ends the event in the next frame.
    ASSERT_TRUE(Press("MainPanel", "BtnAd"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("RadioPanel"));
    EXPECT_EQ(events->CurEvent(), nullptr);
    // Both pointers have to be cleared: if the main screen kept its own, it would go on offering
    // an event that the manager has already dropped.
    EXPECT_EQ(main->curEvent, nullptr);
    EXPECT_FALSE(Active("MainPanel", "ImgNew"));
}

}  // namespace
}  // namespace pellorin::testing
