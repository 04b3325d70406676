// The guided lessons on a new player's store: which lesson each screen opens, the lesson buttons that
// act on the screen below, the in-level guide's freeze and resume, and the faults the lessons must not
// have (double bindings, stuck players, lessons outliving their level).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include "game/data/PlayerPrefsGame.h"
#include "game/data/TutorialData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/items/Props.h"
#include "game/level/AbstractItem.h"
#include "game/level/GameItemFactory.h"
#include "game/level/GameScene.h"
#include "game/settings/GameSetting.h"
#include "game/screens/common/BackNavigation.h"
#include "game/screens/hud/PausePanel.h"
#include "game/screens/menus/FarmPanel.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/lessons/GameGuider.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/lessons/TutorialPanel.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

constexpr int kFps = 60;

class Tutorial : public MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        firstRun = true;
    }
    // Boots a new player; `edit` changes the new tutorial record before the first screen opens.
    void BootNew(const std::function<void(TutorialData&)>& edit = nullptr) {
        auto links = onWorldCreated;
        onWorldCreated = [links, edit](engine::World& w) {
            if (links) links(w);
            pellorin::PlayerPrefsGame& prefs = pellorin::GameServices::Of(w).Prefs();
            prefs.SaveData(PersistenceKey::PlayStory, int32_t(0));
            auto t = TutorialData::InitTutorialData(prefs);
            if (edit) edit(*t);
        };
        Boot();
        Frames(2);
    }
    TutorialData& Record() { return *pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData(); }
    NewTutorialPanel* Overlay() {
        return Ui().IsShown(NewTutorialPanel::panelName) ? Ui().GetShownPanel<NewTutorialPanel>() : nullptr;
    }
    std::string Lesson() {
        NewTutorialPanel* o = Overlay();
        return o && o->CurrentLesson() ? o->CurrentLesson()->Name() : "";
    }
    void Seconds(float s) { Frames(int(s * kFps) + 1); }
    bool PressLesson(const std::string& child) { return Press(NewTutorialPanel::panelName, child); }
    GameLogicController& Level() { return *Gm().GetLogicController(); }
    // The count the farm screen's own row of animal kind `id` shows.
    std::string FarmRowCount(size_t id) {
        auto* farm = Ui().IsShown("FarmPanel") ? Ui().GetShownPanel<FarmPanel>() : nullptr;
        if (!farm || id >= farm->UIAnimals.size() || !farm->UIAnimals[id] || !farm->UIAnimals[id]->TxtNum) return "?";
        return farm->UIAnimals[id]->TxtNum->Text();
    }
};

// Which lesson a screen opens, by the record's flags (a set flag: still to come).
TEST_F(Tutorial, EachScreenOpensTheLessonItsFlagsCallFor) {
    struct Case {
        const char* name;
        std::function<void(TutorialData&)> edit;
        const char* screen;
        const char* lesson;
    };
    const std::vector<Case> cases = {
        {"new player", nullptr, "MainPanel", "Main_1"},
        {"after the first level", [](TutorialData& t) { t.CompleteMain_1(); }, "MainPanel", "Main_2"},
        {"check-in lesson waits for a second level",
         [](TutorialData& t) {
             t.CompleteMain_1();
             t.CompleteMain_2();
             t.AddPlayTimers();
         },
         "MainPanel", ""},
        {"check-in lesson after the second level",
         [](TutorialData& t) {
             t.CompleteMain_1();
             t.CompleteMain_2();
             t.AddPlayTimers();
             t.AddPlayTimers();
         },
         "MainPanel", "Main_3"},
        {"farm lesson on the farm", [](TutorialData&) {}, "FarmPanel", "Farm_1"},
        {"second farm lesson waits for the check-in", [](TutorialData& t) { t.CompleteFarm_1(); }, "FarmPanel", ""},
        {"second farm lesson after the check-in",
         [](TutorialData& t) {
             t.CompleteFarm_1();
             t.CompleteClickCheckIn();
         },
         "FarmPanel", "Farm_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        std::filesystem::remove_all(dataDir);
        onWorldCreated = nullptr;
        BootNew([&](TutorialData& t) {
            // Farm_1 pending would open the farm at start; the main screen cases complete it.
            if (std::string(c.screen) == "MainPanel") t.CompleteFarm_1();
            if (c.edit) c.edit(t);
        });
        if (std::string(c.screen) == "FarmPanel" && !Ui().IsShown("FarmPanel")) {
            if (Overlay()) Overlay()->AbortLesson();
            Ui().ClosePanel("MainPanel");
            Ui().OpenPanel("FarmPanel");
            Frames(2);
        }
        EXPECT_TRUE(Ui().IsShown(c.screen));
        EXPECT_EQ(Lesson(), c.lesson);
    }
}

// Main 1: taps before the wait do nothing, the start button of the lesson starts the level; in the
// level the first animal freezes the play, the swipe of that animal lets it run again, the first points
// explain the goal, and only the end of that lesson lets the level clock run.
TEST_F(Tutorial, FirstLessonsLeadIntoTheLevelAndTheGuideFreezesAndResumesIt) {
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    ASSERT_EQ(Lesson(), "Main_1");
    NewTutorialPanel* o = Overlay();
    ASSERT_TRUE(o);
    // The screen below is dimmed; the lesson's own button and words stand over it.
    ASSERT_TRUE(o->ImgBG);
    EXPECT_TRUE(o->ImgBG->Owner().ActiveInHierarchy());
    EXPECT_GT(o->ImgBG->DrawColor().a, 0.5f);
    // Every tap is answered at once, on the very first frame of the lesson.
    o->BtnBG->Press();
    EXPECT_EQ(o->index, 2);
    o->BtnBG->Press();  // the start page waits for its button
    EXPECT_EQ(Lesson(), "Main_1");
    EXPECT_EQ(o->index, 2);
    ASSERT_TRUE(PressLesson("StartGame"));
    EXPECT_EQ(Lesson(), "");
    for (int i = 0; i < 5 * kFps && !Level().InPlayGame; ++i) Frames(1);  // the curtain
    ASSERT_TRUE(Level().InPlayGame);
    GameGuider* guide = Gm().GetGameGuider();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(Level().lockProgress);

    // The first animal: it falls untouchable, then the level all but stops under the lesson.
    AbstractItem* enemy = nullptr;
    for (int i = 0; i < 20 * kFps && !enemy; ++i) {
        Frames(1);
        for (auto& e : Level().GetGameScene()->enemies)
            if (e) enemy = e.Get();
    }
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->CanCollide());
    Seconds(GameGuider::kFallSeconds + 0.1f);
    EXPECT_EQ(Lesson(), "Game_1");
    EXPECT_TRUE(guide->Freezing());
    {
        // The lesson's hand starts its swipe on the animal, where the player sees it.
        engine::Camera* camera = pellorin::GameServices::Of(World()).GameCamera();
        auto* ui = engine::UiSystem::Of(World());
        ASSERT_TRUE(camera && ui && o->GuideHand_1);
        const engine::Vec2 animal = camera->WorldToScreen(enemy->Owner().Position());
        auto hand = ui->ScreenCenterOf(o->GuideHand_1.Get());
        ASSERT_TRUE(hand);
        EXPECT_NEAR(hand->x, animal.x, 12.0f);
        EXPECT_NEAR(hand->y, animal.y, 12.0f);
    }
    EXPECT_TRUE(enemy->CanCollide());
    EXPECT_FLOAT_EQ(World().TimeScale(), GameGuider::kFrozenScale);
    const float speed = pellorin::GameServices::Of(World()).GetGameSetting().GameSpeed;

    // The same item reported twice counts once; the swipe resumes the level.
    Level().SkillSwipeDelegate(enemy);
    Level().SkillSwipeDelegate(enemy);
    EXPECT_FALSE(guide->Freezing());
    EXPECT_FLOAT_EQ(World().TimeScale(), speed);
    EXPECT_EQ(Lesson(), "");

    // However long the player waits, the locked clock never ends the level.
    Level().gameTimer->countdown = 0.01f;
    Seconds(0.5f);
    EXPECT_TRUE(Level().InPlayGame);

    // The first points: the goal lesson, the level paused until its third page is tapped away.
    Level().BonusPoints(1);
    EXPECT_EQ(Lesson(), "Game_2");
    EXPECT_TRUE(Level().IsPausedBy(GameLogicController::PauseSource::Guide));
    // Each tap turns a page at once; the third ends the lesson.
    for (int page = 2; page <= 3; ++page) {
        o->BtnBG->Press();
        EXPECT_EQ(o->index, page);
        EXPECT_EQ(Lesson(), "Game_2");
    }
    o->BtnBG->Press();
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(Level().IsPaused());
    EXPECT_FALSE(Level().lockProgress);
    EXPECT_NEAR(Level().gameTimer->countdown, Level().gameTimer->duration, 0.1f) << "the clock starts over";

    // Its settlement completes the first lessons and counts the level.
    Level().SettleGame(true);
    EXPECT_FALSE(Record().Main_1);
    EXPECT_FALSE(Record().Game_1);
    EXPECT_FALSE(Record().Game_2);
    EXPECT_EQ(Record().PlayTimes, 1);
    EXPECT_TRUE(Record().Main_2);
}

// Back over the frozen first-animal lesson: the pause menu opens above the lesson, the level stands
// dead still however long the menu stays, and the resume gives the lesson its crawl back.
TEST_F(Tutorial, BackOverALevelLessonPausesTheLevelStockStillAboveTheLesson) {
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    ASSERT_EQ(Lesson(), "Main_1");
    Overlay()->BtnBG->Press();
    ASSERT_TRUE(PressLesson("StartGame"));
    for (int i = 0; i < 5 * kFps && !Level().InPlayGame; ++i) Frames(1);
    ASSERT_TRUE(Level().InPlayGame);
    AbstractItem* enemy = nullptr;
    for (int i = 0; i < 20 * kFps && !enemy; ++i) {
        Frames(1);
        for (auto& e : Level().GetGameScene()->enemies)
            if (e) enemy = e.Get();
    }
    ASSERT_TRUE(enemy);
    Seconds(GameGuider::kFallSeconds + 0.1f);
    ASSERT_EQ(Lesson(), "Game_1");
    ASSERT_FLOAT_EQ(World().TimeScale(), GameGuider::kFrozenScale);

    const screens::BackStep pause = screens::GoBack(World(), {});
    EXPECT_EQ(pause.result, screens::BackResult::Pressed);
    EXPECT_EQ(pause.panel, "GamePanel");
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));
    EXPECT_EQ(Lesson(), "Game_1") << "the lesson waits under the menu";
    EXPECT_TRUE(Level().IsPausedBy(GameLogicController::PauseSource::Player));
    EXPECT_EQ(World().TimeScale(), 0.0f);
    const engine::Vec2 at = enemy->Owner().Position();
    Seconds(3.0f);
    EXPECT_EQ(enemy->Owner().Position().x, at.x);
    EXPECT_EQ(enemy->Owner().Position().y, at.y);

    // The menu is the topmost screen: back again is its resume.
    const screens::BackStep resume = screens::GoBack(World(), {});
    EXPECT_EQ(resume.panel, PausePanel::panelName);
    EXPECT_EQ(resume.button, "BtnResume");
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_EQ(Lesson(), "Game_1");
    EXPECT_FLOAT_EQ(World().TimeScale(), GameGuider::kFrozenScale);
    EXPECT_TRUE(Gm().GetGameGuider()->Freezing());
}

// A returning player with a weapon resets the lessons: the lessons come back and so does the weapon's
// hint hand; only one hand points at a time, and the weapon's comes once the lesson is over.
TEST_F(Tutorial, AfterAResetOneHandPointsAtATime) {
    firstRun = false;
    BootToMain();
    User().UnlockSkill(1);
    Frames(2);
    pellorin::GameServices::Of(World()).Prefs().ClearTutorialData();
    firstRun = true;  // the reset player's next start: the lessons of the main screen to come
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    auto* main = Ui().GetShownPanel<MainPanel>();
    ASSERT_TRUE(main && main->GuiderWeapon);
    auto hands = [&] {
        std::vector<std::string> shown;
        if (main->GuiderWeapon->ActiveInHierarchy()) shown.push_back("weapon");
        if (NewTutorialPanel* o = Overlay()) {
            if (o->ImgHand && o->ImgHand->Owner().ActiveInHierarchy()) shown.push_back("lesson");
            for (auto* h : {o->GuideHand_1.Get(), o->GuideHand_3.Get(), o->GuideHand_4.Get()})
                if (h && h->ActiveInHierarchy()) shown.push_back(h->Name());
        }
        return shown;
    };
    ASSERT_NE(Lesson(), "");
    EXPECT_TRUE(pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData()->Weapon_1);
    // Through the lesson's pages, and the screen's own refreshes meanwhile.
    for (int step = 0; step < 3 && Overlay(); ++step) {
        const auto shown = hands();
        EXPECT_LE(shown.size(), 1u) << Lesson() << " page " << Overlay()->index;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "weapon"), 0) << Lesson();
        Seconds(MainPanel::kRefreshSeconds + 0.1f);
        if (Overlay()) Overlay()->BtnBG->Press();
    }

    Ui().ClosePanel(NewTutorialPanel::panelName);
    Seconds(MainPanel::kRefreshSeconds + 0.1f);
    EXPECT_EQ(hands(), std::vector<std::string>{"weapon"}) << "the weapon's hint waited, it was not lost";
}

// A lesson on the main screen still keeps the key: there is no level to pause.
TEST_F(Tutorial, BackOverAMainScreenLessonIsHeld) {
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    ASSERT_EQ(Lesson(), "Main_1");
    const screens::BackStep step = screens::GoBack(World(), {});
    EXPECT_EQ(step.result, screens::BackResult::Held);
    EXPECT_EQ(step.panel, NewTutorialPanel::panelName);
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
}

// With only the rescue lesson left, animals and slow props pass untouched; the first rescue prop stops
// the level (after its fall in game time), its swipe resumes it, and two seconds later the lesson on
// the rescue's effect shows for five seconds.
TEST_F(Tutorial, OnlyTheFirstRescuePropStopsALevelWhoseOtherLessonsAreDone) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteGame_1();
        t.CompleteGame_3();
    });
    if (Overlay()) Overlay()->AbortLesson();
    PlayLevel(0);
    Frames(2);
    GameGuider* guide = Gm().GetGameGuider();
    ASSERT_TRUE(guide);
    EXPECT_FALSE(Level().lockProgress) << "only the first lesson locks the clock";
    const GameItemsManager& items = *pellorin::GameServices::Of(World()).GetGameSetting().gameitems;
    auto spawn = [&](GameItemType type) {
        AbstractItem* item = GameItemFactory::CreateItem(World(), items, type);
        Level().SpawnDelegate(item);
        return item;
    };
    AbstractItem* enemy = spawn(GameItemType::Enemy1);
    AbstractItem* slow = spawn(GameItemType::SlowProp);
    EXPECT_TRUE(enemy->CanCollide());
    EXPECT_TRUE(slow->CanCollide());
    Seconds(1.0f);
    EXPECT_FALSE(guide->Freezing());

    AbstractItem* rescue = spawn(GameItemType::RescueProp);
    EXPECT_FALSE(rescue->CanCollide());
    Seconds(GameGuider::kFallSeconds / pellorin::GameServices::Of(World()).GetGameSetting().GameSpeed + 0.1f);
    ASSERT_TRUE(guide->Freezing());
    EXPECT_EQ(Lesson(), "Game_4");
    EXPECT_EQ(guide->WaitingItem(), rescue);
    Level().SkillSwipeDelegate(rescue);
    EXPECT_FALSE(guide->Freezing());
    EXPECT_FALSE(Record().Game_4);
    EXPECT_EQ(Lesson(), "");
    Seconds(GameGuider::kGame5Delay + 0.1f);
    EXPECT_EQ(Lesson(), "Game_5");
    Seconds(NewTutorialPanel::kGame5Seconds + 0.1f);
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(Record().Game_5);
    // A second rescue prop is not guided.
    AbstractItem* again = spawn(GameItemType::RescueProp);
    EXPECT_TRUE(again->CanCollide());
}

// Level lessons that meet in one level take turns: only the lesson that froze the level lets it go, a
// lesson that comes meanwhile waits and is then given (also on an item already swiped once), and an item
// that goes while the level waits for it lets the level go on and the next animal come.
TEST_F(Tutorial, LevelLessonsThatMeetTakeTurnsAndNoneHoldsTheLevelForEver) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteGame_4();
    });
    Ui().ClosePanel(NewTutorialPanel::panelName);
    PlayLevel(0);
    GameGuider* guide = Gm().GetGameGuider();
    ASSERT_TRUE(guide);
    // `other` is told apart by handle: once it is freed, the next animal may be made at its address.
    auto firstEnemy = [&](engine::Ref<AbstractItem> other) -> AbstractItem* {
        for (int i = 0; i < 20 * kFps; ++i) {
            Frames(1);
            for (auto& e : Level().GetGameScene()->enemies)
                if (e && e != other && !e->destroyed) return e.Get();
        }
        return nullptr;
    };
    AbstractItem* enemy = firstEnemy(nullptr);
    ASSERT_TRUE(enemy);
    AbstractItem* slow =
        GameItemFactory::CreateItem(World(), *pellorin::GameServices::Of(World()).GetGameSetting().gameitems, GameItemType::SlowProp);
    Level().SpawnDelegate(slow);
    Seconds(GameGuider::kFallSeconds + 0.1f);
    ASSERT_TRUE(guide->Freezing());
    EXPECT_EQ(guide->WaitingItem(), enemy);
    EXPECT_EQ(Lesson(), "Game_1");
    Seconds(2.0f);
    EXPECT_EQ(Lesson(), "Game_1") << "the slow-motion lesson waits for the first one";

    // The slow prop swiped now teaches its lesson, but the level stays frozen for the animal.
    Level().SkillSwipeDelegate(slow);
    EXPECT_TRUE(guide->Freezing());
    EXPECT_EQ(guide->WaitingItem(), enemy);
    EXPECT_FALSE(Record().Game_3);
    Level().SkillSwipeDelegate(enemy);
    EXPECT_FALSE(guide->Freezing());
    Seconds(1.0f);
    EXPECT_FALSE(guide->Freezing()) << "a lesson given once is not given again";

    // The animal goes without costing hit points: the next one comes and is guided; when it goes while
    // the level waits for it, the level goes on and the lesson closes.
    const engine::Ref<AbstractItem> gone(enemy);
    enemy->DestroyItem();
    AbstractItem* next = firstEnemy(gone);
    ASSERT_TRUE(next) << "the next animal never came";
    const engine::Ref<AbstractItem> nextRef(next);
    Seconds(GameGuider::kFallSeconds + 0.1f);
    ASSERT_TRUE(guide->Freezing());
    EXPECT_EQ(guide->WaitingItem(), next);
    const engine::Ref<AbstractItem> nextGone(next);
    next->DestroyItem();
    Seconds(GameGuider::kRetrySeconds + 0.1f);
    EXPECT_FALSE(guide->Freezing());
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(Level().IsPaused());
    EXPECT_NE(World().TimeScale(), GameGuider::kFrozenScale);
    EXPECT_TRUE(firstEnemy(nextGone)) << "the next animal never came";
}

// The rescue lesson's second page falls due while the score lesson holds the level: it waits for that
// lesson's last page, which lets the level and its clock go on.
TEST_F(Tutorial, RescueLessonWaitsForTheScoreLessonToLetTheLevelGo) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteGame_3();
    });
    Ui().ClosePanel(NewTutorialPanel::panelName);
    PlayLevel(0);
    Frames(1);
    AbstractItem* rescue =
        GameItemFactory::CreateItem(World(), *pellorin::GameServices::Of(World()).GetGameSetting().gameitems, GameItemType::RescueProp);
    Level().SpawnDelegate(rescue);
    Level().SkillSwipeDelegate(rescue);  // swiped before its lesson: the lesson is given
    Level().BonusPoints(1);
    ASSERT_EQ(Lesson(), "Game_2");
    NewTutorialPanel* o = Overlay();
    ASSERT_TRUE(o);
    Seconds(GameGuider::kGame5Delay + 0.1f);
    EXPECT_EQ(Lesson(), "Game_2") << "the rescue page must not cut the score lesson short";
    for (int page = 2; page <= 3; ++page) {
        Seconds(1.6f);
        o->BtnBG->Press();
    }
    Seconds(1.1f);
    o->BtnBG->Press();
    EXPECT_FALSE(Level().IsPaused());
    EXPECT_FALSE(Level().lockProgress);
    Seconds(GameGuider::kRetrySeconds + 0.1f);
    EXPECT_EQ(Lesson(), "Game_5");
    EXPECT_FALSE(Level().IsPaused());
}

// A level settled while a level lesson is up: the lesson closes with it, its waits are dropped and the
// clock lock goes, so nothing freezes the menus or stands over the settlement.
TEST_F(Tutorial, SettlementClosesTheGuidesLessonAndDropsItsWaits) {
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    Ui().ClosePanel(NewTutorialPanel::panelName);
    PlayLevel(0);
    GameGuider* guide = Gm().GetGameGuider();
    ASSERT_TRUE(guide);
    AbstractItem* enemy = nullptr;
    for (int i = 0; i < 20 * kFps && !enemy; ++i) {
        Frames(1);
        for (auto& e : Level().GetGameScene()->enemies)
            if (e) enemy = e.Get();
    }
    ASSERT_TRUE(enemy);
    // Settled during the item's fall: the pending freeze must not fire afterwards.
    Level().SettleGame(false);
    Seconds(GameGuider::kFallSeconds + 0.5f);
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(guide->Freezing());
    EXPECT_NE(World().TimeScale(), GameGuider::kFrozenScale);
    // The first lesson is still to be given: the next level starts locked again.
    PlayLevel(0);
    EXPECT_TRUE(Level().lockProgress);
    // Given up (restart, back to the main screen) during an animal's fall: the same.
    AbstractItem* next = nullptr;
    for (int i = 0; i < 20 * kFps && !next; ++i) {
        Frames(1);
        for (auto& e : Level().GetGameScene()->enemies)
            if (e) next = e.Get();
    }
    ASSERT_TRUE(next);
    Level().AbandonGame();
    Seconds(GameGuider::kFallSeconds + 0.5f);
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(guide->Freezing());
    EXPECT_FALSE(Level().lockProgress);
}

// Main 2: the lesson's truck buttons open the truck screen and buy one level, once, however often the
// lesson was opened; without the gold the lesson steps aside and stays pending.
TEST_F(Tutorial, TruckLessonBuysOneLevelAndCompletesOnlyWhenThePurchaseWorks) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteMain_1();
    });
    ASSERT_EQ(Lesson(), "Main_2");
    // Opened again (the screen was opened twice): the buttons are bound once.
    Overlay()->InitMain_2();
    const int32_t before = User().CarLevelId();
    User().AddGold(100000.0f);
    ASSERT_TRUE(PressLesson("BtnTruck"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("TruckPanel"));
    EXPECT_EQ(Overlay()->index, 2);
    ASSERT_TRUE(PressLesson("BtnUpgradeTruck"));
    EXPECT_EQ(User().CarLevelId(), before + 1);
    EXPECT_FALSE(Record().Main_2);
    EXPECT_EQ(Overlay()->index, 3);
    ASSERT_TRUE(PressLesson("BtnFarm"));
    EXPECT_EQ(Lesson(), "");
    Seconds(2.0f);
    EXPECT_TRUE(Ui().IsShown("FarmPanel"));
}

// Without the gold the lesson has still shown the way to the truck screen: it is done and does not
// come back to cover the main screen.
TEST_F(Tutorial, TruckLessonWithoutTheGoldIsDoneAndStaysAway) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteMain_1();
    });
    ASSERT_EQ(Lesson(), "Main_2");
    User().AddGold(-User().Gold());
    const int32_t before = User().CarLevelId();
    ASSERT_TRUE(PressLesson("BtnTruck"));
    Frames(2);
    // The screen's own button is disabled without the gold; the lesson's copy still answers.
    ASSERT_TRUE(PressLesson("BtnUpgradeTruck"));
    EXPECT_EQ(User().CarLevelId(), before);
    EXPECT_FALSE(Record().Main_2);
    EXPECT_EQ(Overlay()->index, 3) << "on to the farm page";
    ASSERT_TRUE(PressLesson("BtnFarm"));
    Ui().ClosePanel("FarmPanel");
    Ui().OpenPanel("MainPanel");
    Frames(2);
    EXPECT_NE(Lesson(), "Main_2");
}

// A truck already at its top level (a repaired save can hold one) has no upgrade to buy: the lesson is
// done rather than pending for ever.
TEST_F(Tutorial, TruckLessonOnATopLevelTruckCompletes) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteMain_1();
    });
    ASSERT_EQ(Lesson(), "Main_2");
    int32_t top = User().CarLevelId();
    while (pellorin::GameServices::Of(World()).GetCarLevel(top + 1)) ++top;
    User().SetCarId(top);
    ASSERT_TRUE(PressLesson("BtnTruck"));
    Frames(2);
    PressLesson("BtnUpgradeTruck");
    EXPECT_EQ(User().CarLevelId(), top);
    EXPECT_FALSE(Record().Main_2);
}

// Farm 1: the lesson's card buys a chicken, its home button completes the lesson and leaves the farm;
// the farm's own row shows the purchase at once.
TEST_F(Tutorial, FirstFarmLessonBuysAChickenAndLeadsHome) {
    BootNew();
    ASSERT_TRUE(Ui().IsShown("FarmPanel")) << "a pending first farm lesson opens the farm at start";
    ASSERT_EQ(Lesson(), "Farm_1");
    NewTutorialPanel* o = Overlay();
    ASSERT_TRUE(o->uifa && o->uifa->BtnBuy);
    Frames(8);
    const int32_t before = GameFarm::Of(World()).GetAnimalCount(0);
    ASSERT_TRUE(o->uifa->BtnBuy->Press());
    EXPECT_EQ(GameFarm::Of(World()).GetAnimalCount(0), before + 1);
    EXPECT_EQ(o->index, 2);
    EXPECT_EQ(FarmRowCount(0), std::to_string(before + 1)) << "the row under the lesson keeps the old count";
    // The first chicken is announced over the lesson; the player taps the announcement away.
    ASSERT_TRUE(Ui().IsShown("RewardPanel"));
    ASSERT_TRUE(Press("RewardPanel", "BtnBG"));
    Frames(30);
    auto* home = ScriptUtils::GetChildComponetScript<engine::Button>(o->Farm_1.Get(), "BtnMain");
    ASSERT_TRUE(home && home->Owner().ActiveInHierarchy());
    // A tap where the button is reaches the lesson's copy, over the farm's own.
    auto* ui = engine::UiSystem::Of(World());
    ASSERT_TRUE(ui);
    auto centre = ui->ScreenCenterOf(&home->Owner());
    ASSERT_TRUE(centre);
    engine::UiGraphic* hit = ui->Raycast(*centre);
    EXPECT_EQ(hit ? &hit->Owner() : nullptr, &home->Owner()) << (hit ? hit->Owner().Name() + " in " + (hit->Owner().Parent() ? hit->Owner().Parent()->Name() : std::string("-")) : std::string("nothing"));
    ASSERT_TRUE(ui->Click(&home->Owner()));
    Frames(1);
    EXPECT_FALSE(Record().Farm_1);
    EXPECT_EQ(Lesson(), "");
    Seconds(2.0f);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
}

// A farm lesson whose purchase cannot be made, or has been made already (a replayed tutorial), does
// not cover the farm: its own home button works, and the lesson is pending only while it has something
// to teach.
TEST_F(Tutorial, FarmLessonsStepAsideWhenThereIsNothingToBuy) {
    struct Case {
        const char* what;
        bool secondLesson;  // Farm 2 (after the check-in) rather than Farm 1
        int owned;          // chickens of the first kind owned
        bool gold;          // enough gold for one more
        bool pending;       // the lesson's flag afterwards
    };
    const Case cases[] = {
        {"first lesson, no gold", false, 0, false, true},
        {"first lesson, a chicken already owned", false, 1, true, false},
        {"second lesson, next chicken out of reach", true, 1, false, true},
        {"second lesson, four owned, no gold", true, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        BootNew([&c](TutorialData& t) {
            if (c.secondLesson) {
                t.CompleteFarm_1();
                t.CompleteClickCheckIn();
            }
        });
        Ui().ClosePanel(NewTutorialPanel::panelName);
        Ui().ClosePanel("FarmPanel");
        User().AddGold(1e7f);
        for (int i = 0; i < c.owned; ++i) ASSERT_EQ(GameFarm::Of(World()).BuyAnimal(User(), 0, 1), StoreReceipt::successed);
        User().AddGold(-User().Gold());
        if (c.gold) User().AddGold(GameFarm::Of(World()).GetAnimalPrice(0));
        Ui().ClosePanel("MainPanel");
        Ui().OpenPanel("FarmPanel");
        Frames(2);
        EXPECT_EQ(Lesson(), "");
        EXPECT_EQ(c.secondLesson ? Record().Farm_2 : Record().Farm_1, c.pending);
        ASSERT_TRUE(Press("FarmPanel", "BtnMain"));
        Seconds(2.0f);
        EXPECT_TRUE(Ui().IsShown("MainPanel"));
    }
}

// Farm 2 runs out of gold half-way: it steps aside, pending, and the farm is the player's again.
TEST_F(Tutorial, SecondFarmLessonStepsAsideWhenTheGoldRunsOut) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteClickCheckIn();
    });
    GameFarm& farm = GameFarm::Of(World());
    User().AddGold(-User().Gold());
    User().AddGold(farm.GetAnimalPrice(0));
    Ui().ClosePanel("MainPanel");
    Ui().OpenPanel("FarmPanel");
    Frames(2);
    ASSERT_EQ(Lesson(), "Farm_2");
    NewTutorialPanel* o = Overlay();
    auto* later = ScriptUtils::FindTheChildNode(o->Farm_2.Get(), "BtnLater");
    EXPECT_TRUE(!later || !later->ActiveInHierarchy()) << "no way out is offered while the purchase works";
    Frames(8);
    ASSERT_TRUE(o->uifa_stage->BtnBuy->Press());
    EXPECT_EQ(farm.GetAnimalCount(0), 1);
    EXPECT_EQ(FarmRowCount(0), "1");
    EXPECT_EQ(Lesson(), "");
    EXPECT_TRUE(Record().Farm_2);
}

// Farm 2 with enough chickens already closes at once, completed, and leaves the panel ready for the
// next lesson's first page.
TEST_F(Tutorial, SecondFarmLessonClosesAtOnceWithEnoughAnimals) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteClickCheckIn();
    });
    User().AddGold(1e7f);
    GameFarm& farm = GameFarm::Of(World());
    for (int i = 0; i < 7; ++i) ASSERT_EQ(farm.BuyAnimal(User(), 0, 1), StoreReceipt::successed);
    Ui().ClosePanel("MainPanel");
    Ui().OpenPanel("FarmPanel");
    Frames(2);
    EXPECT_FALSE(Record().Farm_2);
    EXPECT_EQ(Lesson(), "");
    NewTutorialPanel* o = UIManager::Instance(World())->OpenPanel<NewTutorialPanel>();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->index, 0);
    o->InitMain_4();
    EXPECT_EQ(o->index, 1);
    EXPECT_EQ(Lesson(), "Main_4");
}

// Farm 2 counts the purchases down to the second stage, then advances and completes.
TEST_F(Tutorial, SecondFarmLessonBuysChickensToTheirSecondStage) {
    BootNew([](TutorialData& t) {
        t.CompleteFarm_1();
        t.CompleteClickCheckIn();
    });
    User().AddGold(1e7f);
    Ui().ClosePanel("MainPanel");
    Ui().OpenPanel("FarmPanel");
    Frames(2);
    ASSERT_EQ(Lesson(), "Farm_2");
    GameFarm& farm = GameFarm::Of(World());
    NewTutorialPanel* o = Overlay();
    const int32_t start = farm.GetAnimalCount(0);
    EXPECT_EQ(o->UpgradeNum, NewTutorialPanel::kFarm2Target - start);
    int presses = 0;
    while (farm.GetAnimalStage(0) == AnimalStage::Stage1 && presses < 10) {
        ASSERT_TRUE(o->uifa_stage && o->uifa_stage->BtnBuy);
        Frames(8);  // the card enables its button once it sees the gold
        ASSERT_TRUE(o->uifa_stage->BtnBuy->Press());
        ++presses;
    }
    EXPECT_EQ(farm.GetAnimalCount(0), NewTutorialPanel::kFarm2Target);
    EXPECT_FALSE(Record().Farm_2);
    EXPECT_EQ(o->index, 2);
    EXPECT_EQ(FarmRowCount(0), std::to_string(NewTutorialPanel::kFarm2Target));
    o->BtnBG->Press();
    EXPECT_EQ(o->index, 3) << "the tap is answered at once";
    ASSERT_TRUE(PressLesson("BtnMain2"));
    EXPECT_EQ(Lesson(), "");
}

// The plain slide show: three slides, three taps, the flag stored; an empty list shows nothing.
TEST_F(Tutorial, SlideShowShowsEachSlideAndStoresItsFlag) {
    BootNew([](TutorialData& t) { t.CompleteFarm_1(); });
    auto* panel = Ui().OpenPanel<TutorialPanel>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->GameTutorial.size(), 3u);
    int done = 0;
    panel->ShowGameTutorial([&] { ++done; });
    EXPECT_TRUE(panel->GameTutorial[0]->ActiveSelf());
    panel->BGOnClick();
    panel->BGOnClick();
    EXPECT_TRUE(panel->GameTutorial[2]->ActiveSelf());
    EXPECT_TRUE(pellorin::GameServices::Of(World()).Prefs().GetDataBoolean(PersistenceKey::TutorialGame).IsEmpty());
    panel->BGOnClick();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Ui().IsShown("TutorialPanel"));
    EXPECT_FALSE(pellorin::GameServices::Of(World()).Prefs().GetDataBoolean(PersistenceKey::TutorialGame).ToBoolean());
    panel->GameTutorial.clear();
    panel->ShowGameTutorial(nullptr);
    EXPECT_EQ(panel->index, 0);
}

}  // namespace
}  // namespace pellorin::testing
