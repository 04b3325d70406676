/*
 * Drives the main screen: it shows the profile's progress, truck and weapon, and leads to the
 * other screens. Open subscribes to profile and sheet events, starts a repeating refresh, then
 * offers a tutorial step or the check-in and takes over a reward event already running; Close
 * undoes the subscriptions and the refresh. Some buttons open sheets over this screen, while
 * others replace it, some of them behind the curtain. Once a level start is under way, starting_
 * blocks further starts and several other ways out until the next Open.
 */
#include "game/screens/menus/MainPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ServiceRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/economy/GoldStore.h"
#include "game/data/TutorialData.h"
#include "game/economy/CheckInRules.h"
#include "game/economy/GameServices.h"
#include "game/settings/EndlessLevels.h"
#include "game/features/GameEvent.h"
#include "game/level/LevelContext.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/menus/LevelPanel.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenWidgets.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/menus/WeaponPanel.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/TransitionPanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/SkillManager.h"
#include "engine/ui/Translation.h"

namespace pellorin {

namespace {
// The tutorial record (a set flag: that step is still to come).
TutorialData& Tutorial(engine::World& world) {
    // Handed out by reference, so a step completed through it is completed in the record itself
    // and not in a copy.
    return *GameServices::Of(world, "the main screen").GetDataMgr().GetTutorialData();
}
}  // namespace

void MainPanel::InitPanel() {
    AddButtonEvent("BtnStart", [this] { BtnStartOnClick(); });
    AddButtonEvent("BtnTruck", [this] { BtnTruckOnClick(); });
    AddButtonEvent("BtnFarm", [this] { BtnFarmOnClick(); });
    AddButtonEvent("BtnWeapon", [this] { BtnWeaponOnClick(); });
    AddButtonEvent("BtnSetting", [this] { BtnSettingOnClick(); });
    AddButtonEvent("BtnMap", [this] { BtnMapOnClick(); });
    AddButtonEvent("BtnCollection", [this] { BtnCollectionOnClick(); });
    AddButtonEvent("BtnCheckIn", [this] { BtnCheckInOnClick(); });
    // Our own addition: the level sign opens the level select.
    if (ScriptUtils::FindTheChildNode(&Owner(), "BtnLevel"))
        AddButtonEvent("BtnLevel", [this] { BtnLevelOnClick(); });
    if (auto* card = GetChildComponentByName<engine::Button>("TruckCard"))
        card->onClick.Add(engine::Event<>::Handler([this] { BtnTruckCardOnClick(); }));

    TxtCarHp = GetChildComponentByName<engine::UiText>("TxtCarHp");
    TxtCurLevel = GetChildComponentByName<engine::UiText>("TxtCurLevel");
    TxtTargetLevel = GetChildComponentByName<engine::UiText>("TxtTargetLevel");
    TxtStart = GetChildComponentByName<engine::UiText>("TxtStart");
    TxtWeaponLock = GetChildComponentByName<engine::UiText>("TxtWeaponLock");
    ImgWeapon = GetChildComponentByName<engine::UiImage>("ImgWeapon");
    ImgRadio = GetChildComponentByName<engine::UiImage>("ImgRadio");
    ImgNew = GetChildComponentByName<engine::UiImage>("ImgNew");
    ImgAlbumNew = ScriptUtils::FindTheChildNode(&Owner(), "ImgAlbumNew");
    ImgTruck = GetChildComponentByName<engine::UiImage>("ImgTruck");
    DialogBoxMap = GetChildComponentByName<DialogBox>("DialogBoxMap");
    DialogBoxCollection = GetChildComponentByName<DialogBox>("DialogBoxCollection");
    BtnAd = GetChildComponentByName<engine::Button>("BtnAd");
    // The button starts with the no-offer answer. OnEventStart and OnEventOver swap the action
    // later, so it never has to ask at tap time whether an event runs.
    if (BtnAd) BtnAd->onClick.Add(engine::Event<>::Handler([this] { BtnAdNoOfferClick(); }));
    UpgradeTruck = ScriptUtils::FindTheChildNode(&Owner(), "UpgradeTruck");
    BtnGroup = GetChildComponentByName<engine::RectTransform>("BtnGroup");
    GuiderWeapon = ScriptUtils::FindTheChildNode(&Owner(), "GuiderWeapon");
    // Hidden until RefreshWeapon finds that there is a weapon to point at and that its lesson is
    // pending.
    if (GuiderWeapon) GuiderWeapon->SetActive(false);

    // A fading caption looked like a switched-off button at its faintest: it swells a little instead.
    if (TxtStart)
        engine::TweenSystem::Of(GetWorld())
            .Scale(&TxtStart->Owner(), kStartPulseScale, kStartPulseSeconds)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TimeKind::Real);

    // The radio icon follows the reward events; a panel that is gone hears nothing.
    if (auto* events = engine::ServiceRegistry::Of(GetWorld()).FindObject<GameEventManager>()) {
        // These two handlers are registered once here and are not part of Listen, so they also
        // update the icon and curEvent while the screen is closed. They hold a Ref because the
        // event manager may outlive the panel.
        engine::Ref<MainPanel> ref(this);
        events->RegisterOnEventStart(GameEventManager::OnStartHandler([ref](GameEvent* e, TimerObj* t) {
            if (MainPanel* p = ref.Get()) p->OnEventStart(e, t);
        }));
        events->RegisterOnEventOver(GameEventManager::OnOverHandler([ref](GameEvent* e) {
            if (MainPanel* p = ref.Get()) p->OnEventOver(e);
        }));
    }
}

void MainPanel::Listen(bool on) {
    // Makes repeated calls harmless: a second Open would otherwise add both handlers again, and
    // each profile change would then run the refresh twice.
    if (on == listening_) return;
    listening_ = on;
    GameServices* game = GameServices::Find(GetWorld());
    engine::Event<>& sheets = screens::OnSheetClosing(GetWorld());
    if (on) {
        if (game) game->OnProfileChanged.Add({this, &MainPanel::OnProfileChanged});
        sheets.Add({this, &MainPanel::OnSheetClosing});
    } else {
        if (game) game->OnProfileChanged.Remove({this, &MainPanel::OnProfileChanged});
        sheets.Remove({this, &MainPanel::OnSheetClosing});
    }
}

void MainPanel::OnProfileChanged() {
    RefreshPanel();
    // RefreshPanel leaves the truck's picture alone, so a changed skin needs this call of its own.
    ChangeCarSkin();
}

void MainPanel::OnDestroy() {
    // Covers a panel destroyed while still open, where Close has not taken the handlers off. After
    // a normal Close, listening_ is already false and this does nothing.
    Listen(false);
    BasePanel::OnDestroy();
}

void MainPanel::Open() {
    UIManager& ui = screens::Ui(GetWorld());
    if (GoldPanel* gold = ui.OpenPanel<GoldPanel>()) {
        gold->AdapTiveTop();
        gold->SetPlateAction([this] { BtnGoldOnClick(); });
    }
    // A start closes this screen, so opening it again is the point where a new start may be
    // accepted.
    starting_ = false;
    BasePanel::Open();
    ChangeCarSkin();
    Listen(true);
    // Any earlier repeating call is cancelled first. Opening twice without a Close would otherwise
    // lose its handle and leave it running beside the new one.
    StopRefresh();
    // Real time: the menus keep counting while the game's clock is stopped.
    refreshInvoke_ = GetWorld().InvokeRepeating(
        this, 0.0f, kRefreshSeconds, [this] { RefreshPanel(); }, engine::TimeKind::Real);
    // Comes before RefreshWeapon, which checks whether a lesson is shown before it brings up the
    // weapon's hand. In the other order the hand could appear together with the lesson's.
    DispatchTutorialAndCheckIn();
    RefreshWeapon();
    // An event may have started before this screen opened, so the current one is asked for and
    // passed through the same two methods the notifications use. Without an event manager the
    // screen shows the no-offer state.
    auto* events = engine::ServiceRegistry::Of(GetWorld()).FindObject<GameEventManager>();
    GameEvent* running = events ? events->CurEvent() : nullptr;
    if (running)
        OnEventStart(running, nullptr);
    else
        OnEventOver(nullptr);
}

// Offers at most one thing per call: the first pending tutorial step in the order 1 to 4, or else
// the check-in calendar. The flags are read as "still to come", so a set flag selects its step.
void MainPanel::DispatchTutorialAndCheckIn() {
    const TutorialData& steps = Tutorial(GetWorld());
    auto run = [this](int step) {
        NewTutorialPanel* overlay = NewTutorialPanel::Open(GetWorld());
        if (!overlay) return;
        switch (step) {
            case 1: overlay->InitMain_1(); break;
            case 2: overlay->InitMain_2(); break;
            case 3: overlay->InitMain_3(); break;
            default: overlay->InitMain_4(); break;
        }
    };
    if (steps.Main_1) {
        run(1);
    } else if (steps.Main_2) {
        run(2);
    } else if (steps.Main_3) {
        // Step 3 waits for a PlayTimes of at least 2. Until then this branch is still the one
        // taken, so at a PlayTimes of 1 nothing opens, and step 4 and the check-in are held back
        // too.
        if (steps.PlayTimes > 1) run(3);
    } else if (steps.Main_4) {
        run(4);
    } else if (!hasShowCheckIn && CheckInRules::Of(GetWorld()).HasCheckInReward()) {
        // Marked before opening, so the calendar comes up by itself once for this panel object.
        // Later openings leave it to the check-in button.
        hasShowCheckIn = true;
        screens::OpenListedPanel(GetWorld(), "CheckInPanel");
    }
}

void MainPanel::Close() {
    Listen(false);
    BasePanel::Close();
    UIManager& ui = screens::Ui(GetWorld());
    // The plate is the shop's door only beside the main screen.
    if (BasePanel* gold = ui.ShownPanel(ClassNameOf<GoldPanel>()))
        if (auto* plate = dynamic_cast<GoldPanel*>(gold)) plate->SetPlateAction(nullptr);
    ui.ClosePanel<GoldPanel>();
    StopRefresh();
}

void MainPanel::StopRefresh() {
    if (refreshInvoke_) GetWorld().CancelInvoke(refreshInvoke_);
    // Zero stands for no repeating call, so stopping twice is harmless.
    refreshInvoke_ = 0;
}

// Runs on the repeating timer, after profile changes and after an upgrade attempt, so it must be
// cheap to repeat and give the same picture for the same profile.
void MainPanel::RefreshPanel() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const int32_t cur = gm.Profile().GetCurLevel();
    // The numbers count every city's levels; the last city's go on past its authored ones.
    const int32_t last = gm.LastLevelIndexOfCurCity();
    if (TxtCurLevel) TxtCurLevel->SetText(std::to_string(gm.LevelNumberOf(cur)));
    // A city's last level leads on to the next city's first; only the very last number is the end.
    const bool end = cur >= last && IsLastCity(gm.GetCitySetting(), gm.GetCurCity().id);
    if (TxtTargetLevel) TxtTargetLevel->SetText(!end ? std::to_string(gm.LevelNumberOf(cur + 1)) : "Max");
    // A truck level above the one drawn last is an upgrade: the burst plays once for it.
    const int32_t carLevel = gm.Profile().CarLevelId();
    // The comparison comes before the new level is stored. With 2 drawn last and 3 now, the burst
    // plays; the next refresh compares 3 with 3 and stays quiet. A negative shownCarLevel_ means
    // nothing has been drawn yet, so the first drawing never counts as an upgrade.
    RefreshTruckLv(shownCarLevel_ >= 0 && carLevel > shownCarLevel_);
    shownCarLevel_ = carLevel;
    RefreshWeapon();
    if (ImgAlbumNew) ImgAlbumNew->SetActive(AlbumHasNews());
}

bool MainPanel::AlbumHasNews() const {
    return GameServices::Of(GetWorld(), "the menu screens").Album().HasNew();
}

void MainPanel::RefreshTruckLv(bool playParticle) {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    if (const CarLevel* level = gm.GetCarLevel(gm.Profile().CarLevelId()))
        if (TxtCarHp) TxtCarHp->SetText(ProjectHelper::ShowNumber(level->capacity, true));
    // Tied to the change found by the caller and not to the level itself, since the repeated
    // refresh would otherwise replay the burst on every tick.
    if (playParticle && UpgradeTruck) ReplayBursts(UpgradeTruck.Get());
}

// Shows one of three states: the current weapon's picture, the level at which the first weapon
// opens, or no caption when the list has no weapon beyond the swipe.
void MainPanel::RefreshWeapon() {
    SkillManager& skills = SkillManager::Of(GetWorld(), "the menu screens");
    const auto& all = skills.GetAllSkils();
    if (const SkillProduct* cur = skills.GetCurSkill()) {
        screens::SetPicture(ImgWeapon.Get(), cur->UIImage);
        // The caption's visibility also tells BtnWeaponOnClick whether there is an unlock text to
        // speak, so it has to be switched off here and not merely emptied.
        if (TxtWeaponLock) TxtWeaponLock->Owner().SetActive(false);
        // One hand at a time: the weapon's waits while a lesson points elsewhere (a reset brings both).
        if (GuiderWeapon)
            GuiderWeapon->SetActive(Tutorial(GetWorld()).Weapon_1 &&
                                    !screens::IsShown(GetWorld(), NewTutorialPanel::panelName));
        return;
    }
    if (!TxtWeaponLock) return;
    // The first weapon after the swipe is the one the player gets first.
    if (all.size() < 2) {
        TxtWeaponLock->Owner().SetActive(false);
        return;
    }
    TxtWeaponLock->Owner().SetActive(true);
    // UnlockLevel counts from 0 and the caption from 1: a value of 4 is shown as 5.
    TxtWeaponLock->SetText(screens::FormatText(engine::Tr(kNoWeaponFormat), {std::to_string(all[1].UnlockLevel + 1)}));
}

void MainPanel::MoveBtnGroup(bool close) {
    if (!BtnGroup) return;
    // Any move still running is stopped first, otherwise an opening and a closing move in quick
    // succession would both pull at the same position.
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(BtnGroup.Get());
    engine::UiTweens::AnchorPosY(BtnGroup.Get(), close ? 0.0f : BtnGroupY, 0.2f)
        .SetEase(engine::Ease::Linear)
        .SetSnapping()
        .SetUpdate(engine::TimeKind::Real);
}

void MainPanel::ChangeCarSkin() {
    screens::SetPicture(ImgTruck.Get(), GameServices::Of(GetWorld()).GetCurCarSkin().UIImage);
}

void MainPanel::OnEventStart(GameEvent* eventObj, TimerObj* /*timer*/) {
    // Open can call this while an earlier swing is still going, so that one is paused before the
    // icon is set to its starting angle.
    ImgRadioTween.Pause();
    if (ImgRadio) {
        engine::SceneObject* radio = &ImgRadio->Owner();
        radio->SetLocalRotation(-10.0f);
        // Swings from -10 to 10 degrees in 0.1 seconds and back again, without end, so only
        // OnEventOver brings the icon to rest.
        ImgRadioTween = engine::Tweens::LocalRotate(radio, 10.0f, 0.1f)
                            .From(-10.0f)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .SetUpdate(engine::TimeKind::Real);
    }
    if (ImgNew) ImgNew->Owner().SetActive(true);
    if (BtnAd) {
        // The old action is cleared before the new one is added; otherwise one tap would give the
        // no-offer answer and open the radio as well.
        BtnAd->onClick.Clear();
        BtnAd->onClick.Add(engine::Event<>::Handler([this] { BtnAdClick(); }));
    }
    curEvent = eventObj;
}

void MainPanel::OnEventOver(GameEvent* /*eventObj*/) {
    ImgRadioTween.Pause();
    ImgRadioTween.Kill();
    // The swing can be stopped at any angle between -10 and 10, so the icon is set upright by
    // hand.
    if (ImgRadio) ImgRadio->Owner().SetLocalRotation(0.0f);
    if (ImgNew) ImgNew->Owner().SetActive(false);
    if (BtnAd) {
        BtnAd->onClick.Clear();
        BtnAd->onClick.Add(engine::Event<>::Handler([this] { BtnAdNoOfferClick(); }));
    }
    // The event is gone after this notification.
    curEvent = nullptr;
}

void MainPanel::BtnStartOnClick() {
    if (starting_) return;
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    UserData& user = gm.Profile();
    const int32_t last = gm.LastLevelIndexOfCurCity();
    // Tested before starting_ is set: a failed start must not leave the button dead until the
    // screen is opened again.
    if (last < 0) {
        Debugger::LogError("MainPanel: the city has no levels to start");
        return;
    }
    starting_ = true;
    if (AudioMgr* audio = screens::Audio(GetWorld())) audio->PlayStartGame();
    int32_t levelId = user.GetCurLevel();
    // With last at 9, a stored 12 starts level 9 and a stored -3 starts level 0. The profile
    // itself is not changed.
    if (levelId < 0 || levelId > last) {
        // A stored level beyond the city's list: start its last level rather than fail.
        Debugger::LogError("MainPanel: unlocked level " + std::to_string(levelId) +
                          " is outside the city's levels");
        levelId = levelId < 0 ? 0 : last;
    }

    AttribTracking::TrackEvent(TrackEventType::event_5);
    // Levels and trucks count from 0 in the code and are reported from 1, so the first level is
    // sent as "1".
    Analytics::CustomEvent("Start Level", {{"level_num", std::to_string(levelId + 1)},
                                           {"level_carLv", int32_t(user.CarLevelId() + 1)}});
    AttribGameTracking::GameEvent("Level Start " + std::to_string(levelId + 1));

    UIManager& ui = screens::Ui(GetWorld());
    TransitionPanel* curtain = ui.OpenPanel<TransitionPanel>();
    // Both callbacks can run after this screen has closed, so they copy the world pointer and the
    // level id and do not touch the panel.
    engine::World* world = &GetWorld();
    auto covered = [world] { screens::Ui(*world).ClosePanel<MainPanel>(); };
    auto gone = [world, levelId] {
        if (LevelContext* level = LevelContext::Of(*world)) level->StartGame(levelId);
        screens::Ui(*world).OpenPanel("GamePanel");
    };
    if (curtain) {
        curtain->SetCallBack(covered, gone);
    } else {
        // Without a curtain the same two steps run here directly, in the same order: the screen
        // closes first, then the level starts and its screen opens.
        covered();
        gone();
    }

    const TutorialData& steps = Tutorial(GetWorld());
    // Reported only when none of the seven listed steps is pending. The weapon lesson and the
    // check-in lesson are not among them.
    if (!steps.Farm_1 && !steps.Farm_2 && !steps.Game_1 && !steps.Main_1 && !steps.Main_2 && !steps.Main_3 &&
        !steps.Main_4)
        AttribGameTracking::GameEvent("Start Level No Tutorial");
}

void MainPanel::BtnFarmOnClick() {
    screens::PlayClick(GetWorld());
    screens::TrackClick("BtnFarm Click");
    engine::World* world = &GetWorld();
    TransitionPanel* curtain = screens::Ui(*world).OpenPanel<TransitionPanel>();
    // Runs while the curtain hides the screen, so the player does not see one screen replaced by
    // the other.
    auto covered = [world] {
        UIManager& ui = screens::Ui(*world);
        ui.ClosePanel<MainPanel>();
        ui.OpenPanel("FarmPanel");
    };
    if (curtain)
        curtain->SetCallBack(covered, nullptr);
    else
        covered();
}

void MainPanel::BtnTruckOnClick() {
    screens::PlayClick(GetWorld());
    // The main screen stays open beneath the sheet, so its button group is moved to the closed
    // position, anchored at 0, before the sheet comes up.
    MoveBtnGroup(true);
    screens::Ui(GetWorld()).OpenPanel<TruckPanel>();
    screens::TrackClick("BtnTruck Click");
}

void MainPanel::BtnWeaponOnClick() {
    screens::PlayClick(GetWorld());
    if (SkillManager::Of(GetWorld(), "the menu screens").GetCurSkill()) {
        if (GuiderWeapon) GuiderWeapon->SetActive(false);
        // Completing the step is what keeps the hand away: hiding it alone would last only until
        // the next RefreshWeapon, which goes by the Weapon_1 flag.
        Tutorial(GetWorld()).CompleteWeapon_1();
        MoveBtnGroup(true);
        screens::Ui(GetWorld()).OpenPanel<WeaponPanel>();
        screens::TrackClick("BtnWeapon Click");
        return;
    }
    // No weapon yet: the button says from which level on.
    if (TxtWeaponLock && TxtWeaponLock->Owner().ActiveSelf())
        if (auto* button = GetChildComponentByName<engine::Button>("BtnWeapon"))
            TapFeedback::Of(GetWorld()).Speak(&button->Owner(), TxtWeaponLock->Text());
    if (!ImgWeapon) return;
    engine::SceneObject* picture = &ImgWeapon->Owner();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // One shake at a time: a second one begun mid-shake would start from a tilted picture.
    if (tweens.IsTweening(picture)) return;
    tweens.ShakeRotation(picture, 0.8f, 90.0f, 10, 90.0f, true).SetUpdate(engine::TimeKind::Real);
}

void MainPanel::BtnSettingOnClick() {
    screens::PlayClick(GetWorld());
    screens::OpenListedPanel(GetWorld(), "SetUpPanel");
}

void MainPanel::BtnMapOnClick() {
    // A level start keeps this screen up until the curtain covers it. Leaving for the map in that
    // time would bring up a second screen beside the level about to open.
    if (starting_) return;
    screens::PlayClick(GetWorld());
    screens::TrackClick("BtnMap Click");
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel<MainPanel>();
    ui.OpenPanel("MapPanel");
}

void MainPanel::BtnCollectionOnClick() {
    // Same rule as for the map: no other screen may open once a level is on its way.
    if (starting_) return;
    screens::PlayClick(GetWorld());
    screens::TrackClick("BtnCollection Click");
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel<MainPanel>();
    ui.OpenPanel("AlbumPanel");
}

void MainPanel::BtnCheckInOnClick() {
    screens::PlayClick(GetWorld());
    screens::OpenListedPanel(GetWorld(), "CheckInPanel");
}

void MainPanel::BtnAdClick() {
    screens::PlayClick(GetWorld());
    AttribTracking::TrackEvent(TrackEventType::event_2);
    screens::OpenListedPanel(GetWorld(), "RadioPanel");
    if (auto* events = engine::ServiceRegistry::Of(GetWorld()).FindObject<GameEventManager>())
        events->CompleteEvent(curEvent);
}

void MainPanel::BtnAdNoOfferClick() {
    screens::PlayClick(GetWorld());
    auto* events = engine::ServiceRegistry::Of(GetWorld()).FindObject<GameEventManager>();
    // A missing manager and a manager without a known waiting time both arrive as an empty
    // optional, which NoOfferText answers with the general "later" text.
    TapFeedback::Of(GetWorld()).Speak(BtnAd ? &BtnAd->Owner() : nullptr,
                                      NoOfferText(events ? events->SecondsToNextOffer() : std::nullopt));
}

std::string MainPanel::NoOfferText(std::optional<float> seconds) {
    if (!seconds) return engine::Tr(kNoOfferLater);
    // Rounded up: the offer is never later than said.
    const int whole = int(std::ceil(*seconds));
    // The lower limit of 1 keeps a wait of exactly zero from being announced as 0 seconds.
    const std::string wait = whole < 60 ? screens::FormatText(engine::Tr(kSecondsFormat), {std::to_string(std::max(whole, 1))})
                                        : screens::FormatText(engine::Tr(kMinutesFormat), {std::to_string((whole + 59) / 60)});
    return screens::FormatText(engine::Tr(kNoOfferFormat), {wait});
}

void MainPanel::BtnLevelOnClick() {
    screens::PlayClick(GetWorld());
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel<MainPanel>();
    ui.OpenPanel(LevelPanel::panelName);
}

void MainPanel::BtnTruckCardOnClick() {
    // The card is part of the screen itself, so a tap counts only when no other screen lies over
    // this one and no level is starting.
    if (starting_ || !IsFrontScreen()) return;
    screens::PlayClick(GetWorld());
    screens::OpenListedPanel(GetWorld(), "CarSkinPanel");
}

void MainPanel::BtnGoldOnClick() {
    // The plate belongs to GoldPanel, which is a separate panel, so its taps can arrive while this
    // screen is covered or hidden and must be tested here.
    if (starting_ || !IsFrontScreen()) return;
    screens::PlayClick(GetWorld());
    screens::OpenListedPanel(GetWorld(), "ShopPanel");
}

bool MainPanel::IsFrontScreen() const {
    if (!Owner().ActiveInHierarchy()) return false;
    // Screens of the same layer drawn after this one lie over it (pop-ups have their mask).
    const engine::SceneObject* layer = Owner().Parent();
    if (!layer) return true;
    // Children are drawn in list order, so only siblings listed after this panel can cover it. The
    // flag turns true at the panel itself; with the order A, Main, B, an active A is ignored and
    // an active B makes the answer false.
    bool after = false;
    for (const engine::SceneObject* sibling : layer->Children()) {
        if (sibling == &Owner()) {
            after = true;
            continue;
        }
        if (after && sibling->ActiveSelf()) return false;
    }
    return true;
}

void MainPanel::BtnUpgradeOnClick() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    UserData& user = gm.Profile();
    // Always asks for exactly one level above the present one; whether that is allowed and paid
    // for is left to the store's receipt.
    const StoreReceipt receipt = gm.GetGoldStore().UpgradeCarTo(user, user.CarLevelId() + 1);
    if (receipt == StoreReceipt::successed) {
        AttribTracking::TrackEvent(TrackEventType::event_6);
        screens::PlayPurchase(GetWorld());
    } else {
        Debugger::LogError(std::string("升级卡车失败:") + StoreReceiptName(receipt));
    }
    // Runs after a refusal as well. When the level did rise, this refresh finds it above
    // shownCarLevel_ and plays the burst, so nothing here has to start it.
    RefreshPanel();
}

}  // namespace pellorin
