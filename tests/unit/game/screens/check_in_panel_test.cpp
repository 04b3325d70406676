/*
 * Runs the daily check-in calendar under a frozen wall clock and checks what each day's tile
 * shows, what a tap pays, what is reported and how the check-in lesson holds the screen open. A
 * test boots the game, builds a history by collecting prizes through the rules while it moves the
 * clock a day at a time, sets the lesson state, and then opens the calendar afresh and presses its
 * tiles. Results are read from the panels, the profile, the stored preferences and the analytics
 * database. Tiles and prizes share one index from 0, so day 4 is index 3.
 */
#include "game/screens/menus/CheckInPanel.h"

#include <gtest/gtest.h>

#include "game/economy/CheckInRules.h"
#include "game/economy/GameServices.h"

#include "engine/platform/WallClock.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ProjectHelper.h"
#include "game/data/TimeStampHelper.h"
#include "game/data/TutorialData.h"
#include "game/screens/common/RewardPanel.h"
#include "game/settings/GameSetting.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

// In seconds, the unit in which the clock is advanced; Freeze below takes milliseconds.
constexpr double kDay = 86400.0;

class CheckInScreen : public MenusFixture {
  protected:
    // The clock is set before any test boots, so the world starts at the frozen time.
    void SetUp() override {
        MenusFixture::SetUp();
        // 10:00 local time on 5 March 2024, in UTC+1; the clock only moves when a test moves it.
        engine::WallClock::Reset();
        engine::WallClock::OverrideUtcOffset(3600);
        // FromParts knows nothing of the offset, so the hour is taken off here: 10:00 less 3600 *
        // 1000 ms is 09:00 UTC, which reads as 10:00 local time.
        engine::WallClock::Freeze(double(DateTime::FromParts(2024, 3, 5, 10).millis - 3600 * 1000));
    }
    // The base fixture is torn down while the clock is still frozen; the reset then keeps the
    // override from reaching the next test.
    void TearDown() override {
        MenusFixture::TearDown();
        engine::WallClock::Reset();
    }

    // Boots a player who has collected `days` prizes on the days before today.
    void BootWithDaysCollected(int days) {
        // Goes back first, so that the boot falls on the first day collected. With 3 days the
        // clock starts on 2 March, prizes are taken on the 2nd, 3rd and 4th, and it ends at 10:00
        // on the 5th with today's prize still due.
        engine::WallClock::Advance(-kDay * days);
        BootToMain();
        for (int d = 0; d < days; ++d) {
            ASSERT_TRUE(pellorin::CheckInRules::Of(World()).CheckInReward());
            engine::WallClock::Advance(kDay);
        }
    }
    // The calendar, opened afresh (the main screen may have opened it by itself at the boot).
    CheckInPanel* Reopen() {
        // Tests call this after moving the clock or changing the record, so that the tiles are
        // filled in from the new state. A panel pointer from an earlier opening is replaced by the
        // one returned.
        Ui().ClosePanel("CheckInPanel");
        auto* panel = Ui().OpenPanel<CheckInPanel>();
        Frames(1);
        return panel;
    }
    TutorialData& Tutorial() { return *pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData(); }
    // The check-in lesson and the farm lesson after it still to come (the scenario boot is a returning
    // player's, with every lesson done).
    void PendingCheckInLesson() {
        // True means a lesson is still to come, while ClickCheckIn runs the other way and turns
        // true once the check-in is done. This has to follow the boot, which brings in the
        // finished record.
        Tutorial().Main_3 = true;
        Tutorial().Main_4 = true;
        Tutorial().ClickCheckIn = false;
    }
    // Ends both lessons, so that neither affects how the calendar closes.
    void FinishCheckInLesson() {
        Tutorial().CompleteMain_3();
        Tutorial().CompleteMain_4();
    }
    const std::vector<Prize>& Prizes() { return (*pellorin::GameServices::Of(World()).GetGameSetting().checkInSetting).prizes; }
    // A tile on offer should have exactly one listener and the others none; a second would mean
    // that reopening the screen had stacked them.
    static size_t Listeners(const CheckInItem& item) { return item.BtnCollect->onClick.Count(); }
    // The "CheckIn_PrizeId" values sent on a channel, in order.
    std::vector<std::string> PrizeIds(const std::string& channel) {
        // Events still waiting to be written would be missed by the query below.
        Analytics::Flush();
        std::vector<std::string> ids;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dataDir / "analytics.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            const char* sql =
                "SELECT json_extract(params, '$.CheckIn_PrizeId') FROM events WHERE channel = ? AND name = 'CheckIn' "
                "ORDER BY id";
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, channel.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    // The type is read before the text, because asking SQLite for text may convert
                    // the value and leave its type undefined. The prefix keeps the two apart: the
                    // number 1 gives "int 1" and the string "1" gives "text 1".
                    const int type = sqlite3_column_type(stmt, 0);
                    const char* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                    ids.push_back(std::string(type == SQLITE_INTEGER ? "int " : "text ") + (v ? v : "null"));
                }
            }
            // Finalizing a null statement does nothing, so this also holds when the prepare
            // failed.
            sqlite3_finalize(stmt);
        }
        // SQLite usually hands out a handle even when opening fails, so it is closed on both
        // paths.
        sqlite3_close(db);
        return ids;
    }
};

TEST_F(CheckInScreen, CollectedDaysAreTickedTodayIsCollectableAndLaterDaysAreLocked) {
    BootWithDaysCollected(3);
    FinishCheckInLesson();
    CheckInPanel* panel = Reopen();
    ASSERT_NE(panel, nullptr);
    // The loop reads both lists with one index, so it must not start unless they are equally long.
    ASSERT_EQ(panel->checkInItems.size(), Prizes().size());
    for (size_t i = 0; i < panel->checkInItems.size(); ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        const CheckInItem& item = *panel->checkInItems[i].Get();
        const Prize& prize = Prizes()[i];
        EXPECT_EQ(item.prize.id, prize.id);
        if (i < 3) {
            EXPECT_TRUE(item.Checked);
            // What should be seen is checked through its parents too, since a hidden parent would
            // hide it; what should be gone must be switched off itself.
            EXPECT_TRUE(item.ImgCheck->Owner().ActiveInHierarchy());
            EXPECT_TRUE(item.BtnFinish->ActiveInHierarchy());
            EXPECT_FALSE(item.BtnCollect->Owner().ActiveSelf());
            EXPECT_EQ(item.ImgReward->Sprite(), prize.image);
            EXPECT_EQ(Listeners(item), 0u);
        } else if (i == 3) {
            EXPECT_TRUE(item.Collectable());
            EXPECT_EQ(item.TxtCollect->Text(), "领取");
            EXPECT_TRUE(item.BtnCollect->Owner().ActiveInHierarchy());
            EXPECT_TRUE(item.BtnCollect->IsInteractable());
            EXPECT_FALSE(item.ImgCheck->Owner().ActiveSelf());
            EXPECT_FALSE(item.BtnFinish->ActiveSelf());
            EXPECT_EQ(item.ImgReward->Sprite(), prize.image);
            EXPECT_EQ(Listeners(item), 1u);
        } else {
            EXPECT_FALSE(item.Collectable());
            EXPECT_EQ(item.TxtCollect->Text(), "未解锁");
            EXPECT_TRUE(item.BtnCollect->Owner().ActiveInHierarchy());
            // A locked day keeps its button in view for the label, but it can't be pressed.
            EXPECT_FALSE(item.BtnCollect->IsInteractable());
            EXPECT_EQ(item.ImgReward->Sprite(), prize.unlockImage);
            // If both pictures were the same, the check above could not tell a locked day from an
            // open one.
            EXPECT_NE(prize.unlockImage, prize.image);
            EXPECT_EQ(Listeners(item), 0u);
        }
    }
}

TEST_F(CheckInScreen, WithNoCheckInDueNoDayIsCollectable) {
    BootWithDaysCollected(2);
    FinishCheckInLesson();
    ASSERT_TRUE(pellorin::CheckInRules::Of(World()).CheckInReward());  // today's
    CheckInPanel* panel = Reopen();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->HasCollectableItem());
    for (const auto& ref : panel->checkInItems) {
        const CheckInItem& item = *ref.Get();
        EXPECT_FALSE(item.Collectable());
        EXPECT_EQ(Listeners(item), 0u);
    }
    // Two earlier days and today's make three prizes, so index 3 is the next one, locked until
    // tomorrow.
    const CheckInItem& next = *panel->checkInItems[3].Get();
    EXPECT_EQ(next.TxtCollect->Text(), "未解锁");
    EXPECT_EQ(next.ImgReward->Sprite(), Prizes()[3].unlockImage);
    // The next morning the same screen, opened again, offers day 4.
    engine::WallClock::Advance(kDay);
    panel = Reopen();
    EXPECT_TRUE(panel->checkInItems[3]->Collectable());
    EXPECT_EQ(panel->checkInItems[3]->TxtCollect->Text(), "领取");
}

TEST_F(CheckInScreen, TilesBeyondThePrizeListAreHidden) {
    BootToMain();
    CheckInPanel* panel = Reopen();
    ASSERT_NE(panel, nullptr);
    // A calendar authored with one day more than the list has prizes.
    engine::SceneObject* extra = World().CreateObject("Day8", panel->checkInItems.back()->Owner().Parent());
    // The tile gets just the component and no child widgets, as the only question is whether it is
    // hidden.
    auto* item = extra->AddComponent<CheckInItem>();
    panel->checkInItems.emplace_back(item);
    panel = Reopen();
    for (size_t i = 0; i < panel->checkInItems.size(); ++i)
        EXPECT_EQ(panel->checkInItems[i]->Owner().ActiveSelf(), i < Prizes().size()) << "tile " << i;
}

TEST_F(CheckInScreen, OpeningTheScreenSeveralTimesStillPaysOncePerTap) {
    BootWithDaysCollected(1);
    FinishCheckInLesson();
    CheckInPanel* panel = nullptr;
    // Each opening sets the tiles up again, so a listener left over from an earlier one would show
    // in the count below.
    for (int i = 0; i < 3; ++i) panel = Reopen();
    ASSERT_NE(panel, nullptr);
    CheckInItem& today = *panel->checkInItems[1].Get();
    ASSERT_EQ(Listeners(today), 1u);
    const float gold = User().Gold();
    const int times = pellorin::CheckInRules::Of(World()).GetCheckInTimes();
    // A double tap in one frame: the first collects and takes the button away.
    EXPECT_TRUE(today.BtnCollect->Press());
    EXPECT_FALSE(today.BtnCollect->Press());
    // A listener that fires anyway, and a stale one of the next day, are refused by the rules.
    today.BtnCollectOnClick();
    panel->checkInItems[2]->BtnCollectOnClick();
    Frames(2);
    const Prize& prize = Prizes()[1];
    ASSERT_EQ(prize.type, Prize::PrizeType::Gold);
    // Two presses and two direct calls were made, yet the gold rises by one prize and the count of
    // check-ins by one.
    EXPECT_FLOAT_EQ(User().Gold(), gold + float(prize.count));
    EXPECT_EQ(pellorin::CheckInRules::Of(World()).GetCheckInTimes(), times + 1);
    EXPECT_TRUE(today.Checked);
    EXPECT_EQ(Listeners(today), 0u);
    EXPECT_EQ(PrizeIds("engine"), (std::vector<std::string>{"int 1"}));
    auto attributions = Events("attribution");
    // The channel may carry other events, so only this name is counted.
    EXPECT_EQ(std::count(attributions.begin(), attributions.end(), "event_3"), 1);
}

TEST_F(CheckInScreen, CollectingShowsThePrizeTicksTheDayAndReportsIt) {
    BootWithDaysCollected(2);
    FinishCheckInLesson();
    CheckInPanel* panel = Reopen();
    CheckInItem& day3 = *panel->checkInItems[2].Get();
    const Prize& skin = Prizes()[2];
    ASSERT_EQ(skin.type, Prize::PrizeType::CarSkin);
    ASSERT_TRUE(day3.BtnCollect->Press());
    // The skin is owned as soon as the press returns, before a frame has run, so the prize does
    // not wait for the animation.
    EXPECT_TRUE(User().CarSkin() && User().CarSkin()->Contains(skin.productId));
    // The tick comes in from three times its size and from transparent.
    Frames(1);
    engine::SceneObject& tick = day3.ImgCheck->Owner();
    EXPECT_TRUE(tick.ActiveInHierarchy());
    // One frame in, the tick is still near the start of its way from 3 to 1, so loose bounds are
    // enough and the exact curve does not matter.
    EXPECT_GT(tick.LocalScale().x, 1.5f);
    EXPECT_LT(day3.ImgCheck->GetColor().a, 0.5f);
    // Long enough for the tick to settle at its final size and opacity.
    Frames(40);
    EXPECT_FLOAT_EQ(tick.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(day3.ImgCheck->GetColor().a, 1.0f);
    // A truck skin shows its two lines and no amount.
    ASSERT_TRUE(Ui().IsShown("RewardPanel"));
    EXPECT_EQ(Text("RewardPanel", "RewardText"), skin.content_1);
    EXPECT_EQ(Text("RewardPanel", "RewardText2"), skin.content_2);
    EXPECT_EQ(Text("RewardPanel", "RewardTextNum"), "");
    EXPECT_FALSE(Active("RewardPanel", "RewardGold"));
    EXPECT_EQ(Find<engine::UiImage>("RewardPanel", "RewardImg")->Sprite(), skin.image);
    ASSERT_TRUE(Press("RewardPanel", "BtnBG"));

    // Gold shows its amount and the gold badge.
    engine::WallClock::Advance(kDay);
    panel = Reopen();
    const Prize& gold = Prizes()[3];
    ASSERT_TRUE(panel->checkInItems[3]->BtnCollect->Press());
    Frames(1);
    // The skin's two lines were shown in this pop-up just before, so empty texts also show that
    // nothing was left behind.
    EXPECT_EQ(Text("RewardPanel", "RewardText"), "");
    EXPECT_EQ(Text("RewardPanel", "RewardText2"), "");
    EXPECT_EQ(Text("RewardPanel", "RewardTextNum"), ProjectHelper::ShowNumber(gold.count, true));
    EXPECT_TRUE(Active("RewardPanel", "RewardGold"));
    // Prizes 0 and 1 were collected before the screen was used: only 2 and 3 are reported here.
    EXPECT_EQ(PrizeIds("engine"), (std::vector<std::string>{"int 2", "int 3"}));
    // Only prizes 0 and 1 go to this channel, and the screen has handed out neither here.
    EXPECT_TRUE(PrizeIds("attribution_game").empty());
}

TEST_F(CheckInScreen, TheFirstTwoPrizesAreAlsoAttributionGameEvents) {
    BootToMain();
    FinishCheckInLesson();
    // Nobody has checked in yet, so the day's number is also the index of the tile on offer, and
    // moving the clock on at the end makes the next one due.
    for (int day = 0; day < 3; ++day) {
        CheckInPanel* panel = Reopen();
        ASSERT_TRUE(panel->checkInItems[size_t(day)]->BtnCollect->Press()) << "day " << day + 1;
        Ui().ClosePanel("RewardPanel");
        engine::WallClock::Advance(kDay);
    }
    EXPECT_EQ(PrizeIds("engine"), (std::vector<std::string>{"int 0", "int 1", "int 2"}));
    // The same ids go out as strings here and as integers on the engine's channel.
    EXPECT_EQ(PrizeIds("attribution_game"), (std::vector<std::string>{"text 0", "text 1"}));
}

TEST_F(CheckInScreen, TheCheckInLessonKeepsTheScreenOpenUntilThePrizeIsCollected) {
    BootToMain();
    PendingCheckInLesson();
    CheckInPanel* panel = Reopen();
    // The press itself is accepted; it is the closing that is held back while a prize can still be
    // collected.
    ASSERT_TRUE(Press("CheckInPanel", "BtnBG"));
    Frames(1);
    EXPECT_TRUE(Ui().IsShown("CheckInPanel"));
    EXPECT_EQ(MainLessonShown(), 0);

    ASSERT_TRUE(panel->checkInItems[0]->BtnCollect->Press());
    // Collecting ends the lesson at once, in memory and in the store, before either panel is
    // closed.
    EXPECT_FALSE(Tutorial().Main_3);
    EXPECT_TRUE(Tutorial().ClickCheckIn);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetInt("TutorialMain_3_Test"), 0);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetInt("ClickCheckIn_Test"), 1);
    // The reward pop-up came up over the calendar, so it is dismissed first.
    ASSERT_TRUE(Press("RewardPanel", "BtnBG"));
    ASSERT_TRUE(Press("CheckInPanel", "BtnBG"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("CheckInPanel"));
    // Lesson 4 follows the check-in.
    EXPECT_EQ(MainLessonShown(), 4);
}

TEST_F(CheckInScreen, DuringTheCheckInLessonWithNothingDueClosingFinishesTheLesson) {
    BootToMain();
    ASSERT_TRUE(pellorin::CheckInRules::Of(World()).CheckInReward());  // today's prize, taken before the lesson
    PendingCheckInLesson();
    Reopen();
    // With no prize to collect, this tap is the only way on, so it has to finish the lesson as
    // well as close the screen; otherwise the player would be held here.
    ASSERT_TRUE(Press("CheckInPanel", "BtnBG"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("CheckInPanel"));
    EXPECT_FALSE(Tutorial().Main_3);
    EXPECT_TRUE(Tutorial().ClickCheckIn);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetInt("TutorialMain_3_Test"), 0);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetInt("ClickCheckIn_Test"), 1);
    EXPECT_EQ(MainLessonShown(), 4);
}

TEST_F(CheckInScreen, AfterTheLessonsTheBackgroundJustCloses) {
    BootToMain();
    FinishCheckInLesson();
    Reopen();
    // Both values are noted before the tap, which must neither collect a prize nor touch the
    // lesson's record.
    const int times = pellorin::CheckInRules::Of(World()).GetCheckInTimes();
    const bool clicked = Tutorial().ClickCheckIn;
    ASSERT_TRUE(Press("CheckInPanel", "BtnBG"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("CheckInPanel"));
    EXPECT_EQ(Tutorial().ClickCheckIn, clicked);
    EXPECT_EQ(MainLessonShown(), 0);
    EXPECT_EQ(pellorin::CheckInRules::Of(World()).GetCheckInTimes(), times);
}

TEST_F(CheckInScreen, TheMainScreenOpensTheCalendarWhenAPrizeIsDue) {
    // A returning player whose last check-in was yesterday.
    engine::WallClock::Advance(-kDay);
    BootToMain();
    ASSERT_TRUE(pellorin::CheckInRules::Of(World()).CheckInReward());
    EXPECT_FALSE(pellorin::CheckInRules::Of(World()).HasCheckInReward());
    engine::WallClock::Advance(kDay);
    EXPECT_TRUE(pellorin::CheckInRules::Of(World()).HasCheckInReward());
    // Its check-in button opens the calendar with today's prize on offer.
    Ui().ClosePanel("CheckInPanel");
    ASSERT_TRUE(Press("MainPanel", "BtnCheckIn"));
    Frames(1);
    // The cast gives null both when nothing is shown and when the panel is of another type, so one
    // check covers both.
    auto* panel = dynamic_cast<CheckInPanel*>(Shown("CheckInPanel"));
    ASSERT_NE(panel, nullptr);
    // Yesterday's prize was index 0, so today's is index 1.
    EXPECT_TRUE(panel->checkInItems[1]->Collectable());
}

}  // namespace
}  // namespace pellorin::testing
