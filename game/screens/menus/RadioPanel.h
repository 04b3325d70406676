#pragma once
// The radio event screen: opened from the main screen's radio while an event is on offer. Each opening
// draws one prize of the event prize list, describes the offer, and grants the prize once when the
// player watched a rewarded video; then it shows the result.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/services/AdProvider.h"
#include "game/settings/PrizeSettings.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Random;
class Button;
class SceneObject;
class UiText;
}  // namespace engine

namespace pellorin {

class RadioPanel : public BasePanel {
  public:
    // The prize of this opening; none when the prize list is empty (nothing is offered then).
    std::optional<EventPrize> curPrize;
    engine::Ref<engine::UiText> ProposalContent;
    engine::Ref<engine::UiText> ResultContent;
    engine::Ref<engine::UiText> TxtProposalReward;
    engine::Ref<engine::UiText> TxtResultReward;
    engine::Ref<engine::SceneObject> ProposalPanel;
    engine::Ref<engine::SceneObject> ResultPanel;
    engine::Ref<engine::Button> BtnAds;
    // Set by the ad's reward callback (on whatever thread it arrives), taken in the next frame.
    AdRewardFlag ADOver;

    // A prize drawn uniformly from the list; none from a missing or empty list.
    // One prize of the list, drawn among those that give the player something now (`gives`; all of them
    // when none does or no test is given).
    static std::optional<EventPrize> DrawPrize(const EventPrizeSetting* setting, engine::Random& random,
                                               const std::function<bool(const EventPrize&)>& gives = {});

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;
    void Update() override;

    void BtnCloseOnClick();
    void BtnLeaveOnClick();
    void BtnAdOnClick();
    void RewardBackHandler(bool rewardVerify, int rewardAmount, const std::string& rewardName);

    // Whether this opening's prize has been granted.
    bool Rewarded() const { return rewarded_; }

  private:
    bool rewarded_ = false;
};

}  // namespace pellorin
