/*
 * Runs the farm screen: it pairs animals with rows, feeds each row from its income timer and keeps
 * two characters chattering. Open starts a pending lesson, shows the gold plate and sets off two
 * independent chains of delayed calls, each of which books its own next turn until Close cancels
 * them. RefreshPanel matches rows to the animals of the city in play by position, so the rows are
 * reused when the city changes. Leaving for the main screen goes through the curtain when there is
 * one.
 */
#include "game/screens/menus/FarmPanel.h"

#include <algorithm>

#include "game/data/TutorialData.h"
#include "game/screens/lessons/NewTutorialPanel.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/data/Debugger.h"
#include "game/data/ProjectHelper.h"
#include "game/data/ScriptUtils.h"
#include "game/data/TutorialData.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/common/RewardPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/screens/common/ScreenWidgets.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/services/TimerObj.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/TransitionPanel.h"
#include "game/ui/UIManager.h"
#include "engine/ui/Translation.h"

namespace pellorin {

namespace {
// A random line of a list; "" for an empty list.
std::string PickLine(const std::vector<std::string>& lines, engine::Random& random) {
    // The empty case must return first, as there is no valid index to draw. The draw uses the size
    // as its upper bound, so the indexing relies on GetRandomInt leaving that bound out.
    if (lines.empty()) return "";
    return lines[size_t(ScriptUtils::GetRandomInt(0, int(lines.size()), random))];
}
}  // namespace

// ---------------------------------------------------------------- FarmPanel

void FarmPanel::InitPanel() {
    // The list is emptied so that RefreshPanel builds its rows anew under the container found
    // here.
    UIAnimals.clear();
    AddButtonEvent("BtnMain", [this] { BtnMainOnClick(); });
    AddButtonEvent("BtnShop", [this] { BtnShopOnClick(); });
    DialogBoxTruck = GetChildComponentByName<DialogBox>("DialogBoxTruck");
    DialogBoxCharacter = GetChildComponentByName<DialogBox>("DialogBoxCharacter");
    DialogBoxShop = GetChildComponentByName<DialogBox>("DialogBoxShop");
    ContentAnima = Owner().Find(contentPath);
    if (!ContentAnima) Debugger::LogError("FarmPanel: no row container \"" + contentPath + "\"");
}

void FarmPanel::Open() {
    BasePanel::Open();
    // The farm lessons: the first one whenever it is pending, the second once the check-in lesson is done.
    const TutorialData& lessons = *GameServices::Of(GetWorld(), "the farm screen").GetDataMgr().GetTutorialData();
    // At most one lesson opens per visit. While Farm_1 is pending Farm_2 is not even looked at,
    // and Farm_2 without ClickCheckIn opens nothing.
    if (lessons.Farm_1) {
        if (NewTutorialPanel* overlay = NewTutorialPanel::Open(GetWorld())) overlay->InitFarm_1();
    } else if (lessons.Farm_2 && lessons.ClickCheckIn) {
        if (NewTutorialPanel* overlay = NewTutorialPanel::Open(GetWorld())) overlay->InitFarm_2();
    }
    UIManager* ui = UIManager::Instance(GetWorld());
    if (auto* gold = ui->OpenPanel<GoldPanel>()) gold->AdapTiveRight();
    // The chatter starts with the screen and stops when it closes.
    ShowDialogBoxTruck();
    ShowDialogBoxCharacter();
}

void FarmPanel::Close() {
    UIManager::Instance(GetWorld())->ClosePanel("GoldPanel");
    BasePanel::Close();
    // Each chatter turn books the next one, so without this cancel both chains would go on after
    // the screen closes, and reopening would add two more.
    GetWorld().CancelInvokes(this);
}

void FarmPanel::RefreshPanel() {
    GameFarm& farm = GameFarm::Of(GetWorld());
    // The lambda below copies id by name because a structured binding cannot be captured directly
    // before C++20.
    const auto& animals = farm.GetAllAnimal();
    // The rows show the farm of the city in play: the animals of another city's farm (shown before
    // the player moved) no longer draw their cycles on them.
    for (const auto& [id, record] : farm.Data().animalRecord())
        if (std::none_of(animals.begin(), animals.end(), [id = id](const FarmAnimal& a) { return a.id == id; }))
            farm.RemoveTimerHandler(id);
    for (size_t i = 0; i < animals.size(); ++i) {
        // A slot is filled when it lies past the end of the list or when its row no longer exists.
        // In the second case the new row takes the same index, which keeps row i paired with
        // animal i.
        if (i >= UIAnimals.size() || !UIAnimals[i]) {
            // Without a container or a row template the whole refresh ends here, as no later
            // animal could get a row either.
            if (!ContentAnima || animalPerfab.empty()) return;
            auto* row = screens::AddTile<UIFarmAnimal>(GetWorld(), animalPerfab, ContentAnima.Get(), "FarmPanel");
            if (!row) return;
            row->Owner().SetName("Animal" + std::to_string(i));
            if (i < UIAnimals.size())
                UIAnimals[i] = row;
            else
                UIAnimals.emplace_back(row);
        }
        UIFarmAnimal* row = UIAnimals[i].Get();
        row->Refresh(animals[i]);
        // The farm keeps the handler beyond this call, so it holds a Ref and not a bare pointer:
        // once the row is gone, Get yields null and the tick is dropped. Recording again on each
        // refresh ties the animal's timer to the row that shows it now.
        engine::Ref<UIFarmAnimal> handle(row);
        farm.RecordTimerHandler(animals[i].id, [handle](TimerObj& timer) {
            if (UIFarmAnimal* r = handle.Get()) r->TimerHandler(timer);
        });
    }
}

void FarmPanel::BtnMainOnClick() {
    screens::PlayClick(GetWorld());
    // The callback may run after this panel has closed, so it captures the world and not the
    // panel.
    engine::World* world = &GetWorld();
    TransitionPanel* curtain = screens::Ui(*world).OpenPanel<TransitionPanel>();
    auto covered = [world] {
        UIManager& ui = screens::Ui(*world);
        ui.ClosePanel<FarmPanel>();
        if (auto* main = ui.OpenPanel<MainPanel>()) main->ChangeCarSkin();
    };
    // Without a curtain nobody would call the callback, so the switch happens at once.
    if (curtain)
        curtain->SetCallBack(covered, nullptr);
    else
        covered();
}

void FarmPanel::BtnShopOnClick() {
    screens::PlayClick(GetWorld());
    // The screen's own bubble, on its own clock: it leaves the other bubbles (the farm's chatter) be.
    if (DialogBox* bubble = DialogBoxShop.Get()) bubble->Replace(kComingSoon, kComingSoonSeconds);
    AttribTracking::TrackEvent(TrackEventType::event_11);
}

void FarmPanel::BtnTruckOnClick() {
    AttribTracking::TrackEvent(TrackEventType::event_4);
    UIManager* ui = UIManager::Instance(GetWorld());
    ui->ClosePanel<FarmPanel>();
    ui->OpenPanel("MainPanel");
}

bool FarmPanel::LessonShown() {
    // The farm's chatter keeps quiet under a lesson: its bubbles would sit beneath the lesson's dim.
    return screens::IsShown(GetWorld(), "NewTutorialPanel");
}

void FarmPanel::ShowDialogBoxTruck() {
    DialogText* texts = DialogText::Of(GetWorld());
    // Only one of the two speaks at a time: a turn that finds the other's bubble up is skipped,
    // not queued. Open lets the driver go first, so if his bubble is up by then, the character's
    // first turn passes.
    if (DialogBoxTruck && texts && !(DialogBoxCharacter && DialogBoxCharacter->isShow())) {
        const std::string line = PickLine(texts->truck, GameServices::Of(GetWorld()).Random());
        if (!line.empty() && !LessonShown()) DialogBoxTruck->Show(line, kBubbleSeconds);
    }
    // The next turn is booked whether or not a line was shown; booking it only after a shown line
    // would end the chatter at the first skipped turn. The delay is drawn anew each time from the
    // range 13 to 25.
    GetWorld().Invoke(this, float(ScriptUtils::GetRandomInt(13, 25, GameServices::Of(GetWorld()).Random())), [this] { ShowDialogBoxTruck(); });
}

void FarmPanel::ShowDialogBoxCharacter() {
    DialogText* texts = DialogText::Of(GetWorld());
    if (DialogBoxCharacter && texts && !(DialogBoxTruck && DialogBoxTruck->isShow())) {
        const std::string line = PickLine(texts->character, GameServices::Of(GetWorld()).Random());
        if (!line.empty() && !LessonShown()) DialogBoxCharacter->Show(line, kBubbleSeconds);
    }
    // Booked on every path, as for the driver, but from the shorter range 8 to 18. A turn can
    // therefore come while the driver's 15-second bubble is still up, and is then skipped.
    GetWorld().Invoke(this, float(ScriptUtils::GetRandomInt(8, 18, GameServices::Of(GetWorld()).Random())), [this] { ShowDialogBoxCharacter(); });
}

}  // namespace pellorin
