/*
 * Shows the check-in calendar, hands out the prize that is due and ties both to the check-in
 * lesson. The panel fills its day tiles from the check-in rules and the prize list; a tapped tile
 * asks the rules again before it collects, then redraws itself and opens the reward panel. During
 * the lesson the calendar stays open while a prize can be collected, and closing it afterwards
 * leads on to the next lesson.
 */
#include "game/screens/menus/CheckInPanel.h"

#include "engine/assets/Template.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ProjectHelper.h"
#include "game/data/ScriptUtils.h"
#include "game/data/TutorialData.h"
#include "game/economy/CheckInRules.h"
#include "game/economy/GameServices.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/common/RewardPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
TutorialData& Tutorial(engine::World& world) {
    return *GameServices::Of(world, "the check-in screen").GetDataMgr().GetTutorialData();
}

// A missing list is an error in the settings, so this throws and callers can use the reference
// without a check.
const CheckInSetting& CheckInList(engine::World& world) {
    const auto& setting = GameServices::Of(world).GetGameSetting().checkInSetting;
    if (!setting) throw std::logic_error("the game settings have no check-in list");
    return *setting;
}
}  // namespace

// ---------------------------------------------------------------- CheckInItem

void CheckInItem::Awake() {
    BtnCollect = ScriptUtils::GetChildComponetScript<engine::Button>(&Owner(), "BtnCollect");
    ImgCheck = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgCheck");
    ImgReward = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgReward");
    TxtCollect = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtCollect");
    BtnFinish = ScriptUtils::FindTheChildNode(&Owner(), "BtnFinish");
    TxtReward = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtReward");
    if (!BtnCollect) Debugger::LogError("CheckInItem " + Owner().Name() + ": no button \"BtnCollect\"");
}

// Brings the whole tile into the given state and can be called any number of times: by the panel's
// refresh, after a refused tap and after a collected prize.
void CheckInItem::SetData(bool checked, bool canCheckIn, const Prize& p) {
    Checked = checked;
    CanCheckIn = canCheckIn;
    prize = p;
    const bool collectable = Collectable();
    if (engine::Button* button = BtnCollect.Get()) {
        // One registration at most: a refresh never adds a second action, and a day that cannot be
        // collected (any more) keeps none.
        const engine::Event<>::Handler collect(this, &CheckInItem::BtnCollectOnClick);
        // Remove reports whether it took a registration away, so the empty loop runs until none is
        // left.
        while (button->onClick.Remove(collect)) {
        }
        if (collectable) button->onClick.Add(collect);
        button->SetInteractable(collectable);
        button->Owner().SetActive(!Checked);
    }
    if (BtnFinish) BtnFinish->SetActive(Checked);
    if (ImgCheck) {
        ImgCheck->Owner().SetActive(Checked);
        // A tick left half-way by a refresh during its entrance shows whole.
        engine::TweenSystem::Of(GetWorld()).KillTweensOf(ImgCheck.Get(), true);
        // PlayTick fades the image but scales its object, so the two tweens have different targets
        // and each must be ended by itself.
        engine::TweenSystem::Of(GetWorld()).KillTweensOf(&ImgCheck->Owner(), true);
    }
    // Collected days and the day due show the prize's picture; days still out of reach show the
    // unlockImage.
    screens::SetPicture(ImgReward.Get(), Checked || CanCheckIn ? prize.image : prize.unlockImage);
    if (TxtCollect) TxtCollect->SetText(collectable ? kCollect : kLocked);
    if (TxtReward)
        TxtReward->SetText(prize.type == Prize::PrizeType::Gold ? ProjectHelper::ShowNumber(prize.count, true)
                                                                : prize.name);
}

// Both tweens start from a set value, so the tick can play again from the beginning. They run on
// real time, so a paused or slowed game does not hold them up.
void CheckInItem::PlayTick() {
    if (!ImgCheck) return;
    engine::UiImage* tick = ImgCheck.Get();
    tick->Owner().SetActive(true);
    engine::UiTweens::Fade(tick, 1.0f, kTickFadeSeconds).From(0.0f).SetUpdate(engine::TimeKind::Real);
    engine::TweenSystem::Of(GetWorld())
        .Scale(&tick->Owner(), 1.0f, kTickScaleSeconds)
        .From(kTickStartScale)
        .SetUpdate(engine::TimeKind::Real);
}

// Collects the prize in a fixed order: ask the rules, store the result, redraw the tile, then open
// the reward panel. The state set by SetData may be out of date by the time of the tap, so it is
// not relied on.
void CheckInItem::BtnCollectOnClick() {
    engine::World& world = GetWorld();
    CheckInRules& rules = CheckInRules::Of(world);
    // A tile shown before midnight, or a second tap that got here: what it offers is not what is due.
    if (const std::string why = rules.RefusalOf(prize.id); !why.empty()) {
        Debugger::LogWarning("CheckInItem " + Owner().Name() + ": nothing collected, " + why);
        const int32_t count = rules.GetCheckInTimes();
        // Prize ids count from 0, so the number of check-ins made is also the id of the next
        // prize. With 3 made, ids 0 to 2 are ticked, id 3 can be collected if one is due, and
        // later ids stay locked.
        SetData(prize.id < count, rules.HasCheckInReward() && prize.id == count, prize);
        return;
    }
    AttribTracking::TrackEvent(TrackEventType::event_3);
    TutorialData& tutorial = Tutorial(world);
    // Kept in a local because the lesson is completed below, while the hint still has to be
    // refreshed afterwards.
    const bool lesson = tutorial.Main_3;
    {
        // The check-in, its prize and the lesson it ends are stored together: a kill splits none of them.
        PlayerPrefsGame::SaveScope save(GameServices::Of(world).Prefs());
        // If the rules refuse here after all, the lesson stays open and neither tick nor reward is
        // shown.
        if (!rules.CheckInReward(prize.id)) return;
        if (lesson) {
            tutorial.CompleteClickCheckIn();
            tutorial.CompleteMain_3();
        }
    }

    // The tick is put in place by SetData and then brought in.
    SetData(true, CanCheckIn, prize);
    // Has to come after SetData, which ends any tween on the tick; the other way round the
    // entrance would be cut off at once.
    PlayTick();

    if (lesson) {
        // With the lesson over, the background closes the screen again, so the hint text has to
        // change with it.
        if (screens::IsShown(world, "CheckInPanel"))
            if (auto* calendar = screens::Ui(world).GetShownPanel<CheckInPanel>()) calendar->RefreshHint();
    }

    if (RewardPanel* reward = screens::Ui(world).OpenPanel<RewardPanel>()) {
        // Gold is shown as an amount without description lines; any other prize shows its two
        // content lines and no amount.
        if (prize.type == Prize::PrizeType::Gold)
            reward->SetData(prize.name, "", "", ProjectHelper::ShowNumber(prize.count, true), prize.image, true);
        else
            reward->SetData(prize.name, prize.content_1, prize.content_2, "", prize.image, false);
    }

    Analytics::CustomEvent("CheckIn", {{"CheckIn_PrizeId", prize.id}});
    // Only the first two prizes are reported to this second tracker as well; the event above is
    // sent for each prize collected.
    if (prize.id == 0 || prize.id == 1)
        AttribGameTracking::GameEvent("CheckIn", {{"CheckIn_PrizeId", std::to_string(prize.id)}});
    screens::PlayClick(world);
}

// ---------------------------------------------------------------- CheckInPanel

void CheckInPanel::InitPanel() {
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
    if (checkInItems.empty()) Debugger::LogError("CheckInPanel: the template lists no day tiles (checkInItems)");
}

void CheckInPanel::Open() { BasePanel::Open(); }

void CheckInPanel::RefreshPanel() {
    CheckInRules& rules = CheckInRules::Of(GetWorld());
    const std::vector<Prize>& prizes = CheckInList(GetWorld()).prizes;
    const int32_t count = rules.GetCheckInTimes();
    const bool due = rules.HasCheckInReward();
    if (prizes.size() > checkInItems.size())
        Debugger::LogError("CheckInPanel: " + std::to_string(prizes.size()) + " check-in prizes but only " +
                          std::to_string(checkInItems.size()) + " day tiles; the later prizes are not shown");
    for (size_t i = 0; i < checkInItems.size(); ++i) {
        CheckInItem* item = checkInItems[i].Get();
        if (!item) continue;
        const bool used = i < prizes.size();
        // Tiles beyond the prize list are hidden and not refilled, so they may still hold old
        // data.
        item->Owner().SetActive(used);
        // With 2 check-ins made and a prize due, tiles 0 and 1 are ticked, tile 2 can be collected
        // and the rest are locked; with none due, tile 2 is locked too. The tile index is used
        // here but prize.id after a tap, so the ids must follow the list order from 0.
        if (used) item->SetData(int64_t(i) < count, due && int64_t(i) == count, prizes[i]);
    }
    RefreshHint();
}

void CheckInPanel::RefreshHint() {
    if (engine::SceneObject* hint = ScriptUtils::FindTheChildNode(&Owner(), "TxtClose"))
        if (auto* text = hint->GetComponent<engine::UiText>()) text->SetText(HeldByLesson() ? kCollectFirst : kTapToClose);
}

// All three conditions are needed. The rules may have a prize due that no tile shows, when there
// are more prizes than tiles, and a tile may still offer one that is no longer due. In either case
// the player must be able to leave.
bool CheckInPanel::HeldByLesson() {
    return Tutorial(GetWorld()).Main_3 && HasCollectableItem() && CheckInRules::Of(GetWorld()).HasCheckInReward();
}

bool CheckInPanel::HasCollectableItem() const {
    // The active check leaves out tiles hidden by RefreshPanel, whose old state could otherwise
    // hold the screen open.
    for (const engine::Ref<CheckInItem>& ref : checkInItems)
        if (const CheckInItem* item = ref.Get(); item && item->Owner().ActiveSelf() && item->Collectable()) return true;
    return false;
}

// While the lesson holds the screen, a tap only points at the collect button. Otherwise it closes
// the calendar, completing the lesson first if it is still open.
void CheckInPanel::BtnBGOnClick() {
    engine::World& world = GetWorld();
    TutorialData& tutorial = Tutorial(world);
    if (tutorial.Main_3) {
        // The check-in lesson ends with a collected prize; the screen stays until then, and says so.
        if (HeldByLesson()) {
            engine::SceneObject* at = nullptr;
            for (const engine::Ref<CheckInItem>& ref : checkInItems)
                if (const CheckInItem* item = ref.Get(); item && item->Collectable() && item->BtnCollect)
                    at = &item->BtnCollect->Owner();
            TapFeedback::Of(world).Speak(at, kCollectFirst);
            return;
        }
        // Nothing to collect today (already collected, or the list used up): waiting would keep the
        // player here for good, so closing finishes the lesson, and the lessons after it go on.
        Debugger::Log("CheckInPanel: no prize due during the check-in lesson; closing completes it");
        // Lives to the end of this block, so that both completions are stored together before the
        // panel closes.
        PlayerPrefsGame::SaveScope save(GameServices::Of(world).Prefs());
        tutorial.CompleteClickCheckIn();
        tutorial.CompleteMain_3();
    }
    screens::PlayClose(world);
    screens::Ui(world).ClosePanel<CheckInPanel>();
    // Read only now, after the check-in lesson may have been completed above, so that the next
    // lesson can follow in the same tap.
    if (tutorial.Main_4)
        if (NewTutorialPanel* overlay = NewTutorialPanel::Open(world)) overlay->InitMain_4();
}

// Works in two steps: the paths are read and checked at once, but the tiles are looked up only
// after the build, when the objects they name exist. The list order decides which tile shows which
// day.
void CheckInPanel::ReadFields(CheckInPanel& panel, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
    const engine::Json& list = r.Array("checkInItems");
    std::vector<std::string> paths;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
            r.Fail("checkInItems", "element " + std::to_string(i) + " must be the path of a day tile");
        paths.push_back(list[i].get<std::string>());
    }
    if (!ctx.root) return;  // validating only: there is no tree to look in
    engine::SceneObject* root = ctx.root;
    // The reader and the paths are captured by copy because this runs after ReadFields has
    // returned; the panel is captured by reference and must still exist then.
    ctx.AfterBuild([&panel, root, r, paths] {
        panel.checkInItems.clear();
        for (const std::string& path : paths) {
            engine::SceneObject* tile = engine::ResolveTemplatePath(panel.Owner(), *root, path);
            // The lines after each Fail use the pointer just tested, so they rely on Fail not
            // returning.
            if (!tile) r.Fail("checkInItems", "no object \"" + path + "\" below \"" + panel.Owner().Name() + "\"");
            auto* item = tile->GetComponent<CheckInItem>();
            if (!item) r.Fail("checkInItems", "\"" + path + "\" has no CheckInItem");
            panel.checkInItems.emplace_back(item);
        }
    });
}

}  // namespace pellorin
