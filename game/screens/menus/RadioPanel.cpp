/*
 * Runs one radio offer from the draw to the grant. RefreshPanel draws a prize and fills both the
 * proposal and the result page with it, BtnAdOnClick starts the video, and the video's callback
 * only raises ADOver. Update takes that flag in a frame and does the paying, so no game state
 * changes inside the callback. curPrize carries the prize between these steps, and rewarded_,
 * reset in Open, holds the panel to one grant per opening.
 */
#include "game/screens/menus/RadioPanel.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"
#include "game/economy/RewardOperator.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/AttribTracking.h"
#include "game/settings/GameSetting.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void RadioPanel::InitPanel() {
    ProposalContent = GetChildComponentByName<engine::UiText>("ProposalContent");
    ResultContent = GetChildComponentByName<engine::UiText>("ResultContent");
    TxtProposalReward = GetChildComponentByName<engine::UiText>("TxtProposalReward");
    TxtResultReward = GetChildComponentByName<engine::UiText>("TxtResultReward");
    ProposalPanel = ScriptUtils::FindTheChildNode(&Owner(), "ProposalPanel");
    ResultPanel = ScriptUtils::FindTheChildNode(&Owner(), "ResultPanel");
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
    AddButtonEvent("BtnLeave", [this] { BtnLeaveOnClick(); });
    BtnAds = AddButtonEvent("BtnAds", [this] { BtnAdOnClick(); });
}

void RadioPanel::Open() {
    // A reward reported for an earlier opening is not paid for this one.
    ADOver.Clear();
    // Reset before the base class opens, so whatever that runs already sees an unpaid opening.
    rewarded_ = false;
    BasePanel::Open();
}

void RadioPanel::Close() { BasePanel::Close(); }

std::optional<EventPrize> RadioPanel::DrawPrize(const EventPrizeSetting* setting, engine::Random& random,
                                                const std::function<bool(const EventPrize&)>& gives) {
    if (!setting || setting->prizes.empty()) return std::nullopt;
    std::vector<const EventPrize*> worth;
    // The candidates are pointers into setting->prizes; only the winner is copied out.
    if (gives)
        for (const EventPrize& p : setting->prizes)
            if (gives(p)) worth.push_back(&p);
    // With prizes A, B and C of which only B gives something, worth holds B alone and B is
    // certain; when none does, all three go in. An empty list has already returned, so the draw
    // below has at least one candidate.
    if (worth.empty())
        for (const EventPrize& p : setting->prizes) worth.push_back(&p);
    return *worth[size_t(ScriptUtils::GetRandomInt(0, int(worth.size()), random))];
}

// Each call draws again and goes back to the proposal page, so refreshing an open panel replaces
// the offer the player was reading. rewarded_ stays as it is.
void RadioPanel::RefreshPanel() {
    // Two hours of a farm that earns nothing would be an offer of 0 gold.
    const RewardTarget target = RewardTarget::Of(GetWorld());
    curPrize = DrawPrize(GameServices::Of(GetWorld()).GetGameSetting().eventPrizeSetting.get(),
                         GameServices::Of(GetWorld()).Random(),
                         [&](const EventPrize& p) { return RewardOperatorOf(p.type).GivesSomething(p, target); });
    // Without a prize the texts are emptied, so nothing of an earlier offer stays on screen.
    const std::string offer = curPrize ? curPrize->content_1 : "";
    if (ProposalContent) ProposalContent->SetText(offer);
    if (ResultContent) ResultContent->SetText(curPrize ? curPrize->content_2 : "");
    // The offer says what it comes to (hours of income as gold), and the result repeats it.
    const std::string amount =
        curPrize ? RewardOperatorOf(curPrize->type).ShowRewardFor(*curPrize, RewardTarget::Of(GetWorld())) : "";
    if (TxtProposalReward) TxtProposalReward->SetText(amount);
    if (TxtResultReward) TxtResultReward->SetText(amount);
    // Nothing to offer, nothing to watch for.
    if (BtnAds) {
        BtnAds->SetInteractable(bool(curPrize));
        // Update hides the button after a grant; this brings it back for the next offer.
        BtnAds->Owner().SetActive(true);
    }
    if (ProposalPanel) ProposalPanel->SetActive(true);
    if (ResultPanel) ResultPanel->SetActive(false);
}

void RadioPanel::BtnAdOnClick() {
    // Once the prize is paid, a further tap makes no sound, sends no event and starts no video.
    if (!curPrize || rewarded_) return;
    screens::PlayClick(GetWorld());
    AttribTracking::TrackEvent(TrackEventType::event_10);
    // The panel outlives every ad (panels live for the run); the callback only sets the flag.
    screens::PlayRewardedVideo("RadioPanel", "the radio prize",
                               [this](bool rewardVerify, int rewardAmount, const std::string& rewardName) {
                                   RewardBackHandler(rewardVerify, rewardAmount, rewardName);
                               });
}

void RadioPanel::RewardBackHandler(bool /*rewardVerify*/, int /*rewardAmount*/, const std::string& /*rewardName*/) {
    engine::log::Info("radio RewardBackHandler");
    ADOver.Set();
}

void RadioPanel::Update() {
    // The flag is taken before the checks, so a reward they turn down is used up and does not wait
    // for a later frame.
    if (!ADOver.Take()) return;
    // One grant per opening, and only while the screen is up with a prize.
    if (rewarded_ || !curPrize || !Owner().ActiveInHierarchy()) return;
    rewarded_ = true;
    if (BtnAds) {
        BtnAds->SetInteractable(false);
        BtnAds->Owner().SetActive(false);
    }
    RewardOperatorOf(curPrize->type).RewardOperate(*curPrize, RewardTarget::Of(GetWorld(), GoldSource::Radio));
    // RefreshPanel filled the result texts when it drew the prize, so swapping the two pages is
    // enough.
    if (ProposalPanel) ProposalPanel->SetActive(false);
    if (ResultPanel) ResultPanel->SetActive(true);
}

void RadioPanel::BtnCloseOnClick() {
    screens::PlayClose(GetWorld());
    AttribTracking::TrackEvent(TrackEventType::event_12);
    UIManager::Instance(GetWorld())->ClosePanel<RadioPanel>();
}

void RadioPanel::BtnLeaveOnClick() {
    screens::PlayClose(GetWorld());
    UIManager::Instance(GetWorld())->ClosePanel<RadioPanel>();
}

}  // namespace pellorin
