/*
 * Shows the income earned while away and offers a video that adds twice that amount. SetData fills
 * in the figures, and the video's callback only raises the ADOver flag; Update picks it up,
 * credits the gold and swaps this panel for the reward screen. Open resets the flag and rewarded_,
 * which together limit each opening to one grant.
 */
#include "game/screens/menus/OfflinePanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/data/Debugger.h"
#include "game/data/ProjectHelper.h"
#include "game/data/TimeStampHelper.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/RewardPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void OfflinePanel::InitPanel() {
    BtnAd = AddButtonEvent("BtnAd", [this] { BtnAdOnClick(); });
    BtnGet = AddButtonEvent("BtnGet", [this] { BtnGetOnClick(); });
    TxtIncome = GetChildComponentByName<engine::UiText>("TxtIncome");
    TxtOfflineDuration = GetChildComponentByName<engine::UiText>("TxtOfflineDuration");
}

void OfflinePanel::Open() {
    // Every opening pays its video once: a reward reported for an earlier opening does not carry over.
    ADOver.Clear();
    rewarded_ = false;
    if (BtnAd) BtnAd->SetInteractable(true);
    BasePanel::Open();
}

// The income kept here is also the base of the video's bonus, so it must be set before Update
// grants anything.
void OfflinePanel::SetData(float income_, float duration_) {
    income = income_;
    duration = duration_;
    RefreshPanel();
}

void OfflinePanel::RefreshPanel() {
    if (TxtIncome) TxtIncome->SetText(ProjectHelper::ShowNumber(income, true));
    if (TxtOfflineDuration)
        TxtOfflineDuration->SetText(TimeStampHelper::SecondToTimeStr(duration > 0.0f ? int64_t(duration) : 0));
}

void OfflinePanel::BtnGetOnClick() {
    screens::PlayClose(GetWorld());
    UIManager::Instance(GetWorld())->ClosePanel<OfflinePanel>();
}

void OfflinePanel::BtnCloseOnClick() {
    screens::PlayClose(GetWorld());
    UIManager::Instance(GetWorld())->ClosePanel<OfflinePanel>();
}

void OfflinePanel::BtnAdOnClick() {
    // Once the bonus is paid, no further video starts until Open clears the flag.
    if (rewarded_) return;
    screens::PlayClick(GetWorld());
    // The panel outlives every ad (panels live for the run); the callback only sets the flag.
    screens::PlayRewardedVideo("OfflinePanel", "the tripled income",
                               [this](bool rewardVerify, int rewardAmount, const std::string& rewardName) {
                                   RewardBackHandler(rewardVerify, rewardAmount, rewardName);
                               });
}

void OfflinePanel::RewardBackHandler(bool /*rewardVerify*/, int /*rewardAmount*/,
                                     const std::string& /*rewardName*/) {
    engine::log::Info("offline RewardBackHandler");
    ADOver.Set();
}

void OfflinePanel::Update() {
    if (!ADOver.Take()) return;
    // One grant per opening, and only while the screen is up.
    if (rewarded_ || !Owner().ActiveInHierarchy()) return;
    // Set before the credit and the panel changes, so nothing they trigger can lead to a second
    // grant.
    rewarded_ = true;
    if (BtnAd) BtnAd->SetInteractable(false);
    // Only the bonus is credited here: an income of 100 adds 200, which makes 300 with the income
    // itself.
    const float extra = income * 2.0f;
    GameServices& game = GameServices::Of(GetWorld(), "OfflinePanel");
    game.GetGoldStore().Credit(game.Profile(), extra, GoldSource::Advert);
    UIManager* ui = UIManager::Instance(GetWorld());
    ui->ClosePanel<OfflinePanel>();
    RewardPanel* reward = ui->OpenPanel<RewardPanel>();
    // The gold is already credited by now, so a reward screen that fails to open costs only the
    // display.
    if (!reward) return;
    reward
        ->SetData("", "", "", ProjectHelper::ShowNumber(extra, true),
                  game.GetGoldStoreSetting().defaultGoldProduct.UIImage, true)
        ->SetCloseCallBack([this] { BtnCloseOnClick(); });
}

}  // namespace pellorin
