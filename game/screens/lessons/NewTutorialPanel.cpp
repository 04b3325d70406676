/*
 * Runs the tutorial overlay as a page turner: an Init method hands its page group to OpenLesson,
 * which ends the previous lesson, hides the pages, lets the lesson bind its buttons and then shows
 * page one. From there taps, bound buttons, timers or Close calls reach BGOnClick, which turns one
 * page or, past the last, goes to EndLesson. The shared state is index, curTutorial and
 * curTutorialObjs, plus the listeners, timers and pulse that DropLessonState removes. Handlers
 * that may outlive their page compare curTutorial or index first. Completion is written to the
 * tutorial record by separate calls, so ending a lesson does not by itself mark it as done.
 */
#include "game/screens/lessons/NewTutorialPanel.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ProjectHelper.h"
#include "game/data/ScriptUtils.h"
#include "game/data/TutorialData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/economy/GoldStore.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/menus/UIFarmAnimal.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
engine::SceneObject* Child(engine::SceneObject* root, const std::string& name) {
    return root ? ScriptUtils::FindTheChildNode(root, name) : nullptr;
}
// Gives nullptr both for a missing child and for a child without the component, so a caller has
// one test to make for either gap in the template.
template <class T>
T* ChildComponent(engine::SceneObject* root, const std::string& name) {
    engine::SceneObject* o = Child(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}
// The direct child "HandPos" of a page, if it has one.
engine::SceneObject* HandPosOf(engine::SceneObject* page) {
    if (!page) return nullptr;
    for (engine::SceneObject* c : page->Children())
        if (c->Name() == "HandPos") return c;
    return nullptr;
}
// The lesson's hand stands for the player's tap: presses the named button of a shown screen (found by
// the screen's name), as the player would. Nothing happens when that screen is not shown.
void PressOn(engine::World& world, const std::string& panel, const std::string& button) {
    BasePanel* shown = screens::Ui(world).ShownPanel(panel);
    if (!shown) return;
    // The press goes through the button's own click event, so whatever listens there runs as for a
    // real tap. A missing button is logged and the lesson carries on.
    if (auto* b = ScriptUtils::GetChildComponetScript<engine::Button>(&shown->Owner(), button))
        b->Press();
    else
        Debugger::LogError("NewTutorialPanel: " + panel + " has no button " + button);
}
// Redraws a shown screen after a lesson changed what it shows.
void RefreshShown(engine::World& world, const std::string& panel) {
    if (BasePanel* shown = screens::Ui(world).ShownPanel(panel)) shown->RefreshPanel();
}
constexpr const char* kPauseMenu = "PausePanel";
// The name is checked before the typed lookup, so a truck screen that is not shown gives nullptr
// and callers must test for it.
TruckPanel* ShownTruck(engine::World& world) {
    return screens::IsShown(world, "TruckPanel") ? screens::Ui(world).GetShownPanel<TruckPanel>() : nullptr;
}
}  // namespace

NewTutorialPanel* NewTutorialPanel::Open(engine::World& world) {
    // The cast passes a null result through and also gives nullptr if the listed panel is of
    // another class.
    return dynamic_cast<NewTutorialPanel*>(screens::OpenListedPanel(world, panelName));
}

NewTutorialPanel* NewTutorialPanel::Shown(engine::World& world) {
    if (!screens::IsShown(world, panelName)) return nullptr;
    return screens::Ui(world).GetShownPanel<NewTutorialPanel>();
}

TutorialData& NewTutorialPanel::Record() {
    return *GameServices::Of(GetWorld(), "the tutorial overlay").GetDataMgr().GetTutorialData();
}

// Finds the template's parts once and puts the overlay in its resting state: groups, hand and mask
// button hidden. A group missing from the template stays a null reference; OpenLesson reports it
// when that lesson is asked for.
void NewTutorialPanel::InitPanel() {
    ImgHand = GetChildComponentByName<engine::UiImage>("ImgHand");
    ImgBG = GetChildComponentByName<engine::UiImage>("ImgBG");
    BtnBG = GetChildComponentByName<engine::Button>("BtnBG");
    BtnBGMask = GetChildComponentByName<engine::Button>("BtnBGMask");
    engine::SceneObject* root = &Owner();
    auto group = [root](const char* name) { return engine::Ref<engine::SceneObject>(Child(root, name)); };
    Farm_1 = group("Farm_1");
    Farm_2 = group("Farm_2");
    Farm_3 = group("Farm_3");
    Farm_4 = group("Farm_4");
    Main_1 = group("Main_1");
    Main_2 = group("Main_2");
    Main_3 = group("Main_3");
    Main_4 = group("Main_4");
    Game_1 = group("Game_1");
    Game_2 = group("Game_2");
    Game_3 = group("Game_3");
    Game_4 = group("Game_4");
    Game_5 = group("Game_5");
    // Every group waits hidden until its lesson opens.
    for (auto* g : {&Farm_1, &Farm_2, &Farm_3, &Farm_4, &Main_1, &Main_2, &Main_3, &Main_4, &Game_1, &Game_2,
                    &Game_3, &Game_4, &Game_5})
        if (g->Get()) (*g)->SetActive(false);
    // Each swipe hand is looked up inside its own group; Child accepts a null root, so a missing
    // group just leaves a null hand.
    GuideHand_1 = Child(Game_1.Get(), "GuideHand_1");
    GuideHand_3 = Child(Game_3.Get(), "GuideHand_3");
    GuideHand_4 = Child(Game_4.Get(), "GuideHand_4");

    // The hand bobs from 0 to 20 and back, half a second each way, without end. It runs on real
    // time because a level lesson can slow the level almost to a stop, which would stop the bob
    // too.
    if (ImgHand)
        if (auto* rect = ImgHand->Owner().GetComponent<engine::RectTransform>())
            handBob_ = engine::UiTweens::AnchorPosY(rect, 20.0f, 0.5f)
                           .From(0.0f)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Yoyo)
                           .SetUpdate(engine::TimeKind::Real);
    if (BtnBGMask) BtnBGMask->Owner().SetActive(false);
    if (ImgHand) ImgHand->Owner().SetActive(false);
}

// ---------------------------------------------------------------- pages

void NewTutorialPanel::CloseAndPress(const std::string& panel, const std::string& button) {
    // The page turns before the press because the pressed button can lead to a screen that opens a
    // lesson of its own on this same overlay. Turned afterwards, the page would be one of that new
    // lesson.
    BGOnClick();
    PressOn(GetWorld(), panel, button);
}

// index counts the pages already shown, so the visible page is index - 1 and the next one is
// index. With two pages, opening shows page 0 and leaves index 1, the next call shows page 1 and
// leaves 2, and the call after that finds 2 >= 2 and ends the lesson. A group without pages ends
// on the first call, and its onComplete runs then.
void NewTutorialPanel::BGOnClick() {
    const int32_t pages = int32_t(curTutorialObjs.size());
    if (index >= pages) {
        EndLesson(true);
        return;
    }
    if (index > 0)
        if (engine::SceneObject* prev = curTutorialObjs[size_t(index - 1)].Get()) prev->SetActive(false);
    // A page that no longer exists gives no spot: the hand is hidden and index still moves on, so
    // the lesson does not get stuck.
    engine::SceneObject* page = curTutorialObjs[size_t(index)].Get();
    if (page) page->SetActive(true);
    engine::SceneObject* spot = HandPosOf(page);
    if (ImgHand) {
        engine::SceneObject& hand = ImgHand->Owner();
        if (spot) {
            // The hand becomes a child of the spot and so follows the page's layout. Its local
            // position and rotation are cleared because it keeps its old local values under the
            // new parent; as last sibling it is drawn over the spot's other children.
            hand.SetParent(spot, false);
            hand.SetLocalPosition({0.0f, 0.0f});
            hand.SetLocalRotation(0.0f);
            hand.SetAsLastSibling();
        }
        hand.SetActive(spot != nullptr);
    }
    ++index;
}

// Common end of a finished and an aborted lesson. The order matters: the group is hidden and the
// panel closed before the callback runs, so a callback that opens another lesson starts from a
// clean overlay and nothing here undoes its work afterwards.
void NewTutorialPanel::EndLesson(bool runComplete) {
    if (index > 0 && size_t(index - 1) < curTutorialObjs.size())
        if (engine::SceneObject* last = curTutorialObjs[size_t(index - 1)].Get()) last->SetActive(false);
    index = 0;
    // The hand goes home, so that it never lies on a page of a hidden group.
    if (ImgHand) {
        ImgHand->Owner().SetParent(&Owner(), false);
        ImgHand->Owner().SetActive(false);
    }
    // Taken before DropLessonState, which clears curTutorial; read later, the group could no
    // longer be hidden.
    engine::SceneObject* group = curTutorial.Get();
    DropLessonState();
    if (group) group->SetActive(false);
    screens::Ui(GetWorld()).ClosePanel(panelName);
    // Moved out and cleared even when it will not be run, so an aborted lesson's callback cannot
    // fire at the end of a later one.
    std::function<void()> done = std::move(onComplete);
    onComplete = nullptr;
    // Level lessons hide the background picture and button; both come back here so that the next
    // lesson starts with them on.
    if (ImgBG) ImgBG->Owner().SetActive(true);
    if (BtnBG) BtnBG->Owner().SetActive(true);
    if (BtnBGMask) BtnBGMask->Owner().SetActive(false);
    if (runComplete && done) done();
}

bool NewTutorialPanel::InLevelLesson() const {
    // A null curTutorial must leave early: a group missing from the template is null as well and
    // would otherwise count as a match.
    const engine::SceneObject* now = curTutorial.Get();
    if (!now) return false;
    for (const auto* group : {&Game_1, &Game_2, &Game_3, &Game_4, &Game_5})
        if (group->Get() == now) return true;
    return false;
}

void NewTutorialPanel::AbortLesson() {
    // With no lesson running, only leftovers are dropped and the panel is not closed.
    if (!curTutorial && index == 0) {
        DropLessonState();
        return;
    }
    EndLesson(false);
}

// Takes away everything that belongs to one lesson, but leaves index and onComplete to EndLesson.
// It can be reached from inside one of the handlers it removes, for example when BtnMain ends the
// first farm lesson.
void NewTutorialPanel::DropLessonState() {
    for (Binding& b : bindings_)
        if (engine::Button* button = b.button.Get()) button->onClick.Remove(b.handler);
    bindings_.clear();
    ClearBackground();
    for (uint64_t id : timers_) GetWorld().CancelInvoke(id);
    timers_.clear();
    startPulse_.Kill();
    curTutorial = nullptr;
    curTutorialObjs.clear();
}

void NewTutorialPanel::Bind(engine::Button* button, Action action) {
    if (!button) return;
    // The same handler value goes to the button and into bindings_, since Remove needs it to find
    // this listener among the button's others. The button is held by reference handle, so one
    // destroyed meanwhile is skipped on removal.
    engine::Event<>::Handler handler([action = std::move(action)] { action(); });
    button->onClick.Add(handler);
    bindings_.push_back({engine::Ref<engine::Button>(button), handler});
}

void NewTutorialPanel::BindIn(engine::SceneObject* group, const std::string& name, Action action) {
    engine::Button* button = ChildComponent<engine::Button>(group, name);
    if (!button) {
        Debugger::LogError("NewTutorialPanel: the lesson " + (group ? group->Name() : std::string("?")) +
                          " has no button \"" + name + "\"");
        return;
    }
    Bind(button, std::move(action));
}

// Background taps have a list of their own, apart from bindings_, so a lesson can drop them with
// ClearBackground while its other buttons stay bound.
void NewTutorialPanel::BindBackground(Action action) {
    if (!BtnBG) return;
    engine::Event<>::Handler handler([action = std::move(action)] { action(); });
    BtnBG->onClick.Add(handler);
    backgroundHandlers_.push_back(handler);
}

void NewTutorialPanel::ClearBackground() {
    if (BtnBG)
        for (const auto& h : backgroundHandlers_) BtnBG->onClick.Remove(h);
    backgroundHandlers_.clear();
}

void NewTutorialPanel::After(float seconds, Action action) {
    // Real time, so the wait keeps its length while the level is slowed. The id stays in timers_
    // after the call has run, until the lesson ends.
    uint64_t id = GetWorld().Invoke(this, seconds, std::move(action), engine::TimeKind::Real);
    timers_.push_back(id);
}

// Common start of the lessons. It returns this even when no lesson was opened, so a caller learns
// the outcome from curTutorial and not from the result.
NewTutorialPanel* NewTutorialPanel::OpenLesson(engine::SceneObject* group, const Action& prepare) {
    if (!group) {
        Debugger::LogError("NewTutorialPanel: the template has no group for this lesson");
        screens::Ui(GetWorld()).ClosePanel(panelName);
        return this;
    }
    // A lesson still on screen ends first, so that every lesson starts on its first page with only
    // its own buttons and timers.
    if (curTutorial || index != 0) AbortLesson();
    // Must follow the abort above, which closes this panel.
    screens::Ui(GetWorld()).OpenPanel(panelName);
    group->SetActive(true);
    curTutorialObjs.clear();
    // Each direct child of the group is a page, in sibling order. Hiding them all also clears
    // pages left active by a lesson that jumped to its end.
    for (engine::SceneObject* page : group->Children()) {
        page->SetActive(false);
        curTutorialObjs.emplace_back(page);
    }
    // Set before prepare runs, so that an AbortLesson inside it finds a running lesson and closes
    // the panel and group opened just above.
    curTutorial = group;
    if (prepare) prepare();
    // The preparation may have ended the lesson at once (nothing left to teach).
    if (curTutorial.Get() != group) return this;
    BGOnClick();
    KeepPauseMenuOnTop();
    return this;
}

void NewTutorialPanel::KeepPauseMenuOnTop() {
    // A lesson that a timer opens while the level is paused goes under the pause menu, not over it.
    UIManager& ui = screens::Ui(GetWorld());
    // The dialog comes after the pause menu in the list, so when both are shown and share a layer
    // the dialog ends on top.
    for (const char* name : {kPauseMenu, "ShowDialogPanel_2Btn"})
        if (BasePanel* over = ui.ShownPanel(name)) {
            if (engine::SceneObject* layer = over->Owner().Parent()) layer->SetAsLastSibling();
            over->Owner().SetAsLastSibling();
        }
}

// ---------------------------------------------------------------- farm lessons

bool NewTutorialPanel::NextAnimalAffordable(int32_t id) {
    GameFarm& farm = GameFarm::Of(GetWorld());
    if (!farm.AnimalIsUnlock(id)) return false;
    const float gold = GameServices::Of(GetWorld(), "the tutorial overlay").Profile().Gold();
    // A price equal to the gold counts as affordable: 100 gold buys an animal that costs 100.
    return farm.GetAnimalPrice(id) <= gold;
}

void NewTutorialPanel::HideLater(engine::SceneObject* group) {
    // The farm lessons open only when their purchase can be made, so a way out is never needed.
    if (engine::SceneObject* later = Child(group, "BtnLater")) later->SetActive(false);
}

NewTutorialPanel* NewTutorialPanel::InitFarm_1() {
    engine::SceneObject* g = Farm_1.Get();
    // The preparation either leaves the lesson running or aborts it before its first page. An
    // abort runs no callback and, except where the animal is already owned, leaves the lesson
    // unrecorded so it can come again.
    return OpenLesson(g, [this, g] {
        GameFarm& farm = GameFarm::Of(GetWorld());
        if (farm.GetAnimalCount(0) > 0) {
            // The first chicken is already home (a replayed tutorial): nothing to teach.
            Record().CompleteFarm_1();
            AbortLesson();
            return;
        }
        if (!NextAnimalAffordable(0)) {
            // Not enough gold yet: the lesson steps aside (still pending) and the farm stays usable.
            AbortLesson();
            return;
        }
        HideLater(g);
        uifa = ChildComponent<UIFarmAnimal>(g, "AnimalItem");
        BtnTruck = ChildComponent<engine::Button>(g, "BtnTruck");
        if (UIFarmAnimal* card = uifa.Get()) {
            card->Refresh(0);
            engine::SceneObject* group = g;
            Bind(card->BtnBuy.Get(), [this, group] {
                // The card's own purchase ran first; the farm's row shows it too.
                RefreshShown(GetWorld(), "FarmPanel");
                // index 1 means the first page is showing. A later purchase on the card therefore
                // turns no further page, and one that failed leaves the count at 0 and the page
                // where it is.
                if (curTutorial.Get() != group || index != 1) return;
                if (GameFarm::Of(GetWorld()).GetAnimalCount(0) > 0) BGOnClick();
            });
        }
        BindIn(g, "BtnMain", [this] {
            // Recorded before the press, so that whatever the main button brings up already finds
            // this lesson done.
            Record().CompleteFarm_1();
            CloseAndPress("FarmPanel", "BtnMain");
        });
    });
}

NewTutorialPanel* NewTutorialPanel::InitFarm_2() {
    engine::SceneObject* g = Farm_2.Get();
    return OpenLesson(g, [this, g] {
        GameFarm& farm = GameFarm::Of(GetWorld());
        uifa_stage = ChildComponent<UIFarmAnimal>(g, "AnimalItem_Stage");
        uifa_unlock = ChildComponent<UIFarmAnimal>(g, "AnimalItem_Unlock");
        TxtUpgradeNum = ChildComponent<engine::UiText>(g, "TxtUpgradeNum");
        if (farm.GetAllAnimal().size() > 2) {
            if (uifa_stage) uifa_stage->Refresh(0);
            if (uifa_unlock) uifa_unlock->Refresh(1);
        }
        // The number still to buy: with 3 chickens it is 5 - 3 = 2, and with 5 or more it is 0 or
        // less and the lesson is over.
        UpgradeNum = kFarm2Target - farm.GetAnimalCount(0);
        if (UpgradeNum <= 0) {
            // Enough animals already: nothing to teach. The lesson closes before its first page.
            Record().CompleteFarm_2();
            AbortLesson();
            return;
        }
        if (!NextAnimalAffordable(0)) {
            // The next chicken costs more than the player has: the lesson waits for a visit with the
            // gold, and the farm's own buttons stay free meanwhile.
            AbortLesson();
            return;
        }
        HideLater(g);
        if (TxtUpgradeNum) TxtUpgradeNum->SetText(std::to_string(UpgradeNum));
        engine::SceneObject* group = g;
        if (UIFarmAnimal* card = uifa_stage.Get())
            Bind(card->BtnBuy.Get(), [this, group] {
                RefreshShown(GetWorld(), "FarmPanel");
                if (curTutorial.Get() != group) return;
                GameFarm& f = GameFarm::Of(GetWorld());
                // The stage, not the count, decides when the page turns. Should the count reach 5
                // while the stage is still the first, 5 - 5 = 0 is raised to 1, so the text never
                // asks for zero more.
                if (f.GetAnimalStage(0) == AnimalStage::Stage1) {
                    // Counted down only for a purchase that went through.
                    UpgradeNum = kFarm2Target - f.GetAnimalCount(0);
                    if (UpgradeNum < 1) UpgradeNum = 1;
                    if (TxtUpgradeNum) TxtUpgradeNum->SetText(std::to_string(UpgradeNum));
                    // Out of gold half-way: the lesson steps aside until a later visit.
                    if (!NextAnimalAffordable(0)) AbortLesson();
                    return;
                }
                if (index != 1) return;  // the stage page is behind us
                BGOnClick();
                Record().CompleteFarm_2();
                // Background taps turn pages only from here on; before the upgrade a tap beside
                // the card does nothing. The index test above also keeps this from being bound
                // twice, which would turn two pages per tap.
                BindBackground([this] { BGOnClick(); });
            });
        BindIn(g, "BtnMain2", [this, group] {
            if (curTutorial.Get() != group) return;
            ClearBackground();
            // Straight past the remaining pages: the lesson ends with this button.
            index = int32_t(curTutorialObjs.size());
            EndLesson(true);
            PressOn(GetWorld(), "FarmPanel", "BtnMain");
        });
    });
}

NewTutorialPanel* NewTutorialPanel::InitFarm_3() {
    engine::SceneObject* g = Farm_3.Get();
    return OpenLesson(g, [this, g] {
        BindIn(g, "CheckIn", [this] { CloseAndPress("MainPanel", "BtnCheckIn"); });
    });
}

NewTutorialPanel* NewTutorialPanel::InitFarm_4() {
    engine::SceneObject* g = Farm_4.Get();
    return OpenLesson(g, [this, g] {
        uifa_stage = ChildComponent<UIFarmAnimal>(g, "AnimalItem_Stage");
        if (GameFarm::Of(GetWorld()).GetAllAnimal().size() > 1 && uifa_stage) uifa_stage->Refresh(0);
        if (UIFarmAnimal* card = uifa_stage.Get())
            Bind(card->BtnBuy.Get(), [this] {
                // Still in the first stage means the purchase did not bring the upgrade this
                // lesson waits for, so the page stays.
                if (GameFarm::Of(GetWorld()).GetAnimalStage(0) == AnimalStage::Stage1) return;
                BGOnClick();
                Record().CompleteFarm_4();
                RefreshShown(GetWorld(), "FarmPanel");
            });
    });
}

// ---------------------------------------------------------------- main screen lessons

NewTutorialPanel* NewTutorialPanel::InitMain_1() {
    engine::SceneObject* g = Main_1.Get();
    return OpenLesson(g, [this, g] {
        // The caption fades to 0.4 and back, 0.8 seconds each way, until DropLessonState kills the
        // tween.
        if (auto* caption = ChildComponent<engine::UiText>(g, "TxtStart"))
            startPulse_ = engine::UiTweens::Fade(caption, 0.4f, 0.8f)
                              .SetEase(engine::Ease::InCubic)
                              .SetLoops(-1, engine::LoopType::Yoyo)
                              .SetUpdate(engine::TimeKind::Real);
        engine::SceneObject* group = g;
        BindBackground([this, group] {
            // The last page waits for its start button: a tap beside it would end the lesson
            // without the level it leads to.
            if (curTutorial.Get() != group || index >= int32_t(curTutorialObjs.size())) return;
            BGOnClick();
        });
        BindIn(group, "StartGame", [this, group] {
            if (curTutorial.Get() != group) return;
            ClearBackground();
            // With index at the page count, the page turn inside CloseAndPress ends the lesson
            // from whichever page is showing, and the start button is pressed after that.
            index = int32_t(curTutorialObjs.size());
            CloseAndPress("MainPanel", "BtnStart");
        });
    });
}

// Shows the capacity of the current truck beside the number and price of the next level: at level
// 3 the text reads 4. Without a next level it reads Max. A level that is not found gives capacity
// 0, and absent widgets are skipped.
void NewTutorialPanel::RefreshMain_2() {
    GameServices& game = GameServices::Of(GetWorld(), "the tutorial overlay");
    UserData& user = game.Profile();
    GoldStore& store = game.GetGoldStore();
    const CarLevel* cur = game.GetCarLevel(user.CarLevelId());
    if (TxtCarHp) TxtCarHp->SetText(ProjectHelper::ShowNumber(cur ? cur->capacity : 0, false));
    const CarLevel* next = game.GetCarLevel(user.CarLevelId() + 1);
    if (next) {
        if (TxtLv) TxtLv->SetText(std::to_string(user.CarLevelId() + 1));
        if (TxtPrice) TxtPrice->SetText(ProjectHelper::ShowNumber(next->price, false));
    } else {
        if (TxtLv) TxtLv->SetText("Max");
        if (TxtPrice) TxtPrice->SetText("∞");
    }
    screens::SetPicture(ImgTruckMain.Get(), store.GetCarSkinProduct(user.CurCarSkinId()).UIImage);
}

NewTutorialPanel* NewTutorialPanel::InitMain_2() {
    engine::SceneObject* g = Main_2.Get();
    return OpenLesson(g, [this, g] {
        TxtLv = GetChildComponentByName<engine::UiText>("TxtLv");
        TxtCarHp = GetChildComponentByName<engine::UiText>("TxtCarHp");
        ImgTruckMain = GetChildComponentByName<engine::UiImage>("ImgTruckMain");
        // The price text is sought in the second page alone; with fewer than two pages it stays
        // null and RefreshMain_2 leaves it out.
        TxtPrice = (g->Children().size() > 1) ? ChildComponent<engine::UiText>(g->Children()[1], "TxtPrice") : nullptr;
        RefreshMain_2();
        BindIn(g, "BtnTruck", [this] {
            CloseAndPress("MainPanel", "BtnTruck");
            // The press brings up the truck screen, so the overlay is opened again to show its
            // next page with that screen underneath.
            screens::Ui(GetWorld()).OpenPanel(panelName);
            RefreshMain_2();
        });
        BindIn(g, "BtnUpgradeTruck", [this] {
            GameServices& game = GameServices::Of(GetWorld(), "the tutorial overlay");
            // The level before and after the call tells whether the upgrade was bought; an
            // unchanged level covers both a refused purchase and a truck screen that is not shown.
            const int32_t before = game.Profile().CarLevelId();
            TruckPanel* truck = ShownTruck(GetWorld());
            {
                // The purchase and the lesson it ends are stored together.
                PlayerPrefsGame::SaveScope save(game.Prefs());
                if (truck) truck->BtnUpgradeTruckOnClick();
                if (game.Profile().CarLevelId() == before)
                    Debugger::LogWarning("NewTutorialPanel: the truck upgrade of the lesson did not go through");
                // The lesson has shown the way to the truck screen either way; it does not come back.
                Record().CompleteMain_2();
            }
            // Outside the save scope, so the purchase and the record are dealt with before the
            // page turns and the truck screen is dismissed.
            BGOnClick();
            if (truck) truck->BtnBGOnclick();
            RefreshMain_2();
        });
        BindIn(g, "BtnFarm", [this] { CloseAndPress("MainPanel", "BtnFarm"); });
    });
}

NewTutorialPanel* NewTutorialPanel::InitMain_3() {
    engine::SceneObject* g = Main_3.Get();
    return OpenLesson(g, [this, g] {
        BindIn(g, "CheckIn", [this] { CloseAndPress("MainPanel", "BtnCheckIn"); });
    });
}

NewTutorialPanel* NewTutorialPanel::InitMain_4() {
    engine::SceneObject* g = Main_4.Get();
    return OpenLesson(g, [this, g] {
        BindIn(g, "BtnFarm2", [this] {
            CloseAndPress("MainPanel", "BtnFarm");
            Record().CompleteMain_4();
        });
    });
}

// ---------------------------------------------------------------- level lessons

void NewTutorialPanel::PlaceSwipeHand(engine::SceneObject* hand, engine::Vec3 worldPos, engine::Vec3 direction) {
    if (!hand) return;
    // Play field coordinates to the overlay's canvas: through the screen, as the player sees them.
    engine::Camera* camera = GameServices::Of(GetWorld(), "the tutorial overlay").GameCamera();
    auto* rect = hand->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (camera && canvas && rect) {
        const engine::Vec2 screen = camera->WorldToScreen(worldPos.XY());
        engine::Vec2 at = canvas->ViewportToCanvas(screen);
        // Into the parent's space (the hand is anchored at its parent's centre): the layout keeps an
        // anchored position, also while the page is still hidden.
        if (auto* parent = hand->Parent() ? hand->Parent()->GetComponent<engine::RectTransform>() : nullptr)
            if (auto inverse = parent->LocalToCanvas().Inverse()) at = inverse->Apply(at);
        // Anchors come first because an anchored position is measured from them. If the parent's
        // transform has no inverse, the point is used in canvas coordinates as it is.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition(at);
    }
    // The rotation that carries the hand's left (its negative x axis) onto the direction.
    if (direction.x != 0.0f || direction.y != 0.0f) {
        // Direction (1, 0) gives 0 + 180, a half turn that brings the left side to the right; (0,
        // 1) gives 90 + 180 = 270, which points it up; (-1, 0) gives 360, no visible turn. A zero
        // direction has no angle and keeps the old rotation.
        const float degrees = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f;
        hand->SetLocalRotation(degrees + 180.0f);
    }
}

NewTutorialPanel* NewTutorialPanel::OpenLevelLesson(engine::SceneObject* group, engine::SceneObject* hand,
                                                    engine::Vec3 worldPos, engine::Vec3 direction) {
    // Runs before the first page is shown, so the hand is already in place when it appears. With
    // the background button off, taps cannot turn these pages; the level's guide does it through
    // calls such as CloseGame_3.
    return OpenLesson(group, [this, hand, worldPos, direction] {
        if (ImgBG) ImgBG->Owner().SetActive(false);
        // The swipe itself must reach the play field: the background button steps aside too.
        if (BtnBG) BtnBG->Owner().SetActive(false);
        PlaceSwipeHand(hand, worldPos, direction);
    });
}

NewTutorialPanel* NewTutorialPanel::InitGame_1(engine::Vec3 worldPos, engine::Vec3 direction) {
    OpenLevelLesson(Game_1.Get(), GuideHand_1.Get(), worldPos, direction);
    // OpenLesson has already shown the first page, so ShowGame_1 moves on to the second. The extra
    // null test matters when the group is missing: both references are then null and would compare
    // equal.
    if (curTutorial.Get() == Game_1.Get() && curTutorial) ShowGame_1();
    return this;
}

void NewTutorialPanel::ShowGame_1() {
    BGOnClick();
    if (ImgBG) ImgBG->Owner().SetActive(false);
}

NewTutorialPanel* NewTutorialPanel::InitGame_2(std::function<void()> callBack) {
    engine::SceneObject* g = Game_2.Get();
    return OpenLesson(g, [this, g, callBack = std::move(callBack)] {
        // Set inside the preparation and not before OpenLesson, because ending a previous lesson
        // there clears onComplete and would lose this callback.
        onComplete = callBack;
        engine::SceneObject* group = g;
        // Every tap turns a page at once; past the last page the lesson ends and the level runs.
        BindBackground([this, group] {
            if (curTutorial.Get() == group) BGOnClick();
        });
    });
}

NewTutorialPanel* NewTutorialPanel::InitGame_3(engine::Vec3 worldPos, engine::Vec3 direction) {
    return OpenLevelLesson(Game_3.Get(), GuideHand_3.Get(), worldPos, direction);
}

NewTutorialPanel* NewTutorialPanel::InitGame_4(engine::Vec3 worldPos, engine::Vec3 direction) {
    return OpenLevelLesson(Game_4.Get(), GuideHand_4.Get(), worldPos, direction);
}

NewTutorialPanel* NewTutorialPanel::InitGame_5(std::function<void()> callBack) {
    engine::SceneObject* g = Game_5.Get();
    return OpenLesson(g, [this, g, callBack = std::move(callBack)] {
        if (ImgBG) ImgBG->Owner().SetActive(false);
        if (BtnBG) BtnBG->Owner().SetActive(false);
        onComplete = callBack;
        engine::SceneObject* group = g;
        // The page closes by itself, since its background button is off. If the lesson is ended
        // earlier, the timer is cancelled with it.
        After(kGame5Seconds, [this, group] {
            if (curTutorial.Get() == group) CloseGame_5();
        });
    });
}

// Turns the page only if this lesson is the one showing, but records it either way, so a swipe
// made after the overlay has gone still counts.
void NewTutorialPanel::CloseGame_3() {
    if (curTutorial && curTutorial.Get() == Game_3.Get()) BGOnClick();
    Record().CompleteGame_3();
}

void NewTutorialPanel::CloseGame_4() {
    if (curTutorial && curTutorial.Get() == Game_4.Get()) BGOnClick();
    Record().CompleteGame_4();
}

void NewTutorialPanel::CloseGame_5() {
    // On the last page this turn ends the lesson and runs its callback, which therefore happens
    // before the completion is recorded.
    if (curTutorial && curTutorial.Get() == Game_5.Get()) BGOnClick();
    Record().CompleteGame_5();
}

}  // namespace pellorin
