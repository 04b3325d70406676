/*
 * Fills one row of the farm screen from GameFarm and carries out its buy button. Refresh reads the
 * animal's unlock state, price, count and income from the farm, keeps isUnlock and prize for
 * later, and hands finished texts to RefreshUI, which alone writes them to the widgets. While the
 * row is enabled a repeating check compares that stored prize with the player's gold and switches
 * the button. A purchase goes through the farm, may open a reward panel, and ends in another
 * Refresh so that the stored values match the new count.
 */
#include "game/screens/menus/UIFarmAnimal.h"

#include "game/data/TutorialData.h"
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
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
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
void SetShown(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetText(const engine::Ref<engine::UiText>& t, const std::string& s) {
    if (engine::UiText* text = t.Get()) text->SetText(s);
}
// A random line of a list; "" for an empty list.
std::string PickLine(const std::vector<std::string>& lines, engine::Random& random) {
    // The empty string tells BtnAnimalOnClick to open no bubble.
    if (lines.empty()) return "";
    return lines[size_t(ScriptUtils::GetRandomInt(0, int(lines.size()), random))];
}
}  // namespace

// Finds the row's widgets by child name and hooks up the taps. Most lookups are checked before use
// later on, so a template without, say, a price group still works as a row.
void UIFarmAnimal::Awake() {
    engine::SceneObject* self = &Owner();
    ImgAnimal = ScriptUtils::GetChildComponetScript<engine::UiImage>(self, "ImgAnimal");
    TxtName = ScriptUtils::GetChildComponetScript<engine::UiText>(self, "TxtName");
    TxtIncome = ScriptUtils::GetChildComponetScript<engine::UiText>(self, "TxtIncome");
    TxtNum = ScriptUtils::GetChildComponetScript<engine::UiText>(self, "TxtNum");
    TxtPrice = ScriptUtils::GetChildComponetScript<engine::UiText>(self, "TxtPrice");
    TxtUnlock = ScriptUtils::GetChildComponetScript<engine::UiText>(self, "TxtUnlock");
    SliderIncome = ScriptUtils::GetChildComponetScript<engine::Slider>(self, "SliderIncome");
    Sign = ScriptUtils::FindTheChildNode(self, "Sign");
    PriceGroup = ScriptUtils::FindTheChildNode(self, "PriceGroup");
    ImgFlash = ScriptUtils::FindTheChildNode(self, "ImgFlash");
    BtnBuy = ScriptUtils::GetChildComponetScript<engine::Button>(self, "BtnBuy");
    DialogBoxAnimal = ScriptUtils::GetChildComponetScript<DialogBox>(self, "DialogBoxAnimal");
    ChickenPurchase = ScriptUtils::FindTheChildNode(self, "ChickenPurchase");
    ChickenEvolve = ScriptUtils::FindTheChildNode(self, "ChickenEvolve");
    if (BtnBuy) {
        BtnBuy->onClick.Add(engine::Event<>::Handler([this] { BtnBuyOnClick(); }));
        // Switched off while the gold is short (or the animal locked): the tap still says why.
        BtnBuy->onRefused.Add(engine::Event<>::Handler([this] { Refuse(); }));
    }
    // The picture reacts to taps only when its object carries a Button; otherwise the row simply
    // has no talking animal.
    if (engine::SceneObject* img = ImgAnimal ? &ImgAnimal->Owner() : nullptr)
        if (auto* button = img->GetComponent<engine::Button>())
            button->onClick.Add(engine::Event<>::Handler([this] { BtnAnimalOnClick(); }));
    // The shine sweeps across the row, over and over.
    if (engine::SceneObject* flash = ImgFlash.Get())
        if (auto* rect = flash->GetComponent<engine::RectTransform>()) {
            // Only x moves; y stays as the template placed it. The sweep covers 1000 units, from
            // -200 to 800, in 2.5 seconds, so it runs at a steady 400 units a second.
            rect->SetAnchoredPosition({kFlashFrom, rect->AnchoredPosition().y});
            flash_ = engine::UiTweens::AnchorPosX(rect, kFlashTo, kFlashSeconds)
                         .From(kFlashFrom)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart)
                         .SetUpdate(engine::TimeKind::Real);
        }
}

void UIFarmAnimal::OnEnable() {
    // Cancels a check that is still registered, so enabling the row twice does not leave two of
    // them running with only the newer id remembered.
    if (buyCheck_) GetWorld().CancelInvoke(buyCheck_);
    // The first check has no delay, and later ones follow ten times a second. Polling lets the
    // button follow gold that changes elsewhere without this row being told.
    buyCheck_ = GetWorld().InvokeRepeating(this, 0.0f, kBuyCheckSeconds, [this] { RefreshBtnBuy(); },
                                           engine::TimeKind::Real);
}

void UIFarmAnimal::OnDisable() {
    if (buyCheck_) GetWorld().CancelInvoke(buyCheck_);
    // Zero means that no check is registered; OnEnable and OnDisable both test for it before
    // cancelling.
    buyCheck_ = 0;
}

void UIFarmAnimal::Refresh(int32_t animId) {
    Refresh(GameFarm::Of(GetWorld()).GetAnimal(animId));
}

// Takes a copy of the product, because Refuse and BtnBuyOnClick need its id, unlock level and
// picture data after this call has returned.
void UIFarmAnimal::Refresh(const FarmAnimal& farmAnim) {
    GameFarm& farm = GameFarm::Of(GetWorld());
    farmAnimal = farmAnim;
    isUnlock = farm.AnimalIsUnlock(farmAnim);
    const std::string income = ProjectHelper::ShowNumber(farm.CalcAnimalIncome(farmAnim.id), true);
    // Levels count from 0 in the data and from 1 on screen: an UnlockLevel of 4 is shown as 5.
    const std::string unlockText = debugger_detail::Format(engine::Tr(kUnlockFormat), {std::to_string(farmAnim.UnlockLevel + 1)});
    // A locked animal gets price 0, so prize must not be compared with the gold without testing
    // isUnlock as well.
    prize = isUnlock ? farm.GetAnimalPrice(farmAnim.id) : 0.0f;
    const std::string price = ProjectHelper::ShowNumber(prize, false);
    const int32_t count = farm.GetAnimalCount(farmAnim.id);
    const std::string picture = farm.ReturnAnimalImage(farmAnim, count);
    // The income bar restarts at 0 on every refresh and stays there until TimerHandler next moves
    // it. The sign shows from the first animal on, and the limit counts as reached once count
    // equals countMax.
    RefreshUI(farmAnim.id, picture, farmAnim.name, income, ProjectHelper::ShowNumber(count, true), price, 0.0f,
              0.0f, isUnlock, count > 0, unlockText, count >= farmAnim.countMax);
}

void UIFarmAnimal::RefreshUI(int32_t id, const std::string& picture, const std::string& name,
                             const std::string& income, const std::string& count, const std::string& price,
                             float incomeProgress, float /*countProgress*/, bool unlocked, bool showSign,
                             const std::string& unlockText, bool countLimit) {
    animalId = id;
    screens::SetPicture(ImgAnimal.Get(), picture);
    SetText(TxtName, name);
    SetText(TxtIncome, income);
    SetText(TxtNum, count);
    SetText(TxtPrice, price);
    if (engine::Slider* s = SliderIncome.Get()) s->SetValue(incomeProgress);
    // TxtUnlock serves two cases, and the limit wins over the unlock level. With 20 of 20 animals
    // it reads "Max" and the price is hidden; an unlocked row at 5 of 20 shows the price and hides
    // this text; a locked row below its limit shows the unlock level.
    SetText(TxtUnlock, countLimit ? std::string("Max") : unlockText);
    SetShown(Sign.Get(), showSign);
    SetShown(PriceGroup.Get(), unlocked && !countLimit);
    if (TxtUnlock) SetShown(&TxtUnlock->Owner(), countLimit || !unlocked);
}

void UIFarmAnimal::TimerHandler(TimerObj& timer) {
    if (engine::Slider* s = SliderIncome.Get()) s->SetValue(timer.GetProgress());
}

// Uses the prize and isUnlock left by the last Refresh and reads only the gold afresh. Without
// game services the gold counts as 0, so an animal with a price above 0 cannot be bought.
void UIFarmAnimal::RefreshBtnBuy() {
    if (!BtnBuy) return;
    GameServices* game = GameServices::Find(GetWorld());
    const float gold = game ? game->Profile().Gold() : 0.0f;
    // The unlock test is needed because a locked animal's prize is 0, which any balance of 0 or
    // more would cover.
    BtnBuy->SetInteractable(isUnlock && prize <= gold);
}

void UIFarmAnimal::PlayStageParticle() {
    ReplayBursts(ChickenPurchase.Get());
}

// Lets the animal say a random line of its own for three seconds. A tap while the bubble is
// showing is ignored, so the current line is not replaced. animalId is used as the index into the
// chicken texts, and an id without an entry stays silent.
void UIFarmAnimal::BtnAnimalOnClick() {
    DialogBox* bubble = DialogBoxAnimal.Get();
    if (!bubble || bubble->isShow()) return;
    DialogText* texts = DialogText::Of(GetWorld());
    if (!texts || animalId < 0 || size_t(animalId) >= texts->chicken.size()) return;
    const std::string line = PickLine(texts->chicken[size_t(animalId)].strs, GameServices::Of(GetWorld()).Random());
    if (!line.empty()) bubble->Show(line, kAnimalWordsSeconds);
}

void UIFarmAnimal::Shake() {
    if (!BtnBuy) return;
    engine::SceneObject* button = &BtnBuy->Owner();
    // Puts x back to 0 first, so a tap in the middle of an earlier shake does not start the next
    // one from a displaced spot. The button's resting place is therefore taken to be x = 0.
    if (auto* rect = button->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0.0f, rect->AnchoredPosition().y});
    engine::TweenSystem::Of(GetWorld())
        .ShakePosition(button, 0.3f, engine::Vec2{60.0f, 0.0f}, 50, 90.0f, /*snapping=*/false, /*fadeOut=*/true)
        .SetUpdate(engine::TimeKind::Real);
}

// Reached both from a tap on the switched-off button and from BtnBuyOnClick. The lock is explained
// before the gold, since a locked animal's prize of 0 says nothing about what is missing.
void UIFarmAnimal::Refuse() {
    Shake();
    if (!BtnBuy) return;
    GameServices* game = GameServices::Find(GetWorld());
    const std::string why =
        !isUnlock ? debugger_detail::Format(engine::Tr(kUnlockFormat), {std::to_string(farmAnimal.UnlockLevel + 1)})
                  : screens::GoldShortText(prize, game ? game->Profile().Gold() : 0.0f);
    TapFeedback::Of(GetWorld()).Speak(&BtnBuy->Owner(), why);
}

void UIFarmAnimal::BtnBuyOnClick() {
    // Counted before the checks below, so a tap that ends in Refuse is tracked too.
    AttribTracking::TrackEvent(TrackEventType::event_1);
    // The button's state can be up to a tenth of a second old, so the lock is tested again here
    // and the gold is left to BuyAnimal's receipt.
    if (!isUnlock) {
        Refuse();
        return;
    }
    GameFarm& farm = GameFarm::Of(GetWorld());
    GameServices& game = GameServices::Of(GetWorld(), "the farm screen");
    UserData& user = game.Profile();
    const int32_t id = farmAnimal.id;
    // Has to be read before BuyAnimal, since the comparison below decides whether this purchase
    // made the animal grow.
    const AnimalStage before = farm.GetAnimalStage(id);
    const StoreReceipt receipt = farm.BuyAnimal(user, id, 1);
    if (receipt == StoreReceipt::notEnoughGold) {
        Refuse();
        return;
    }
    // Any other failure ends quietly, with no sound, no event and no refresh.
    if (receipt != StoreReceipt::successed) return;

    const int32_t count = farm.GetAnimalCount(id);
    const int32_t level = user.GetCurLevel();
    Analytics::CustomEvent("Buy Chicken", {{"Chicken_id", id}, {"Chicken_num", count}, {"Chicken_level", level + 1}});
    // The counts are compared with ==, so a milestone is sent by the purchase that lands exactly
    // on it. The level counts from 0 here, which is why level >= 14 belongs to the event named
    // lv>=15.
    if (id == 3 && count == 1 && level >= 14) AttribGameTracking::GameEvent("Buy Chicken 3_1_lv>=15");
    if (id == 3 && count == 10) AttribGameTracking::GameEvent("Buy Chicken 3_10");
    if (id == 1 && count == 1 && level >= 9) AttribGameTracking::GameEvent("Buy Chicken 1_1_lv>=10");
    if (id == 1 && count == 10) AttribGameTracking::GameEvent("Buy Chicken 1_10");
    if (id == 0 && count == 20) AttribGameTracking::GameEvent("Buy Chicken 0_20");
    if (id == 0 && count == 5) AttribGameTracking::GameEvent("Buy Chicken 0_5");
    screens::PlayPurchase(GetWorld());

    const AnimalStage after = farm.GetAnimalStage(id);
    UIManager* ui = UIManager::Instance(GetWorld());
    // An unchanged stage opens the reward panel only for the first animal, and the burst plays
    // either way. A purchase that changes the stage opens the panel with the new stage's name and
    // the picture for the new count, without the burst.
    if (after == before) {
        if (count == 1)
            if (RewardPanel* reward = ui->OpenPanel<RewardPanel>())
                reward->SetData("", AnimalStageName(AnimalStage::Stage1), "", "",
                                farm.ReturnAnimalImage(farmAnimal, 1), false);
        PlayStageParticle();
    } else if (RewardPanel* reward = ui->OpenPanel<RewardPanel>()) {
        reward->SetData("", AnimalStageName(after), "", "", farm.ReturnAnimalImage(farmAnimal, count), false);
    }
    // Reads the next animal's price and the new count; until then RefreshBtnBuy would go on
    // judging the gold by the price just paid.
    Refresh(farmAnimal);
}

}  // namespace pellorin
