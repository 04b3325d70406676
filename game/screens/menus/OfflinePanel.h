#pragma once
// What the farm earned while the game was away: the income (already credited) and the time away, a
// button to collect it and a rewarded video that adds twice the income again. GameMain opens it when
// the game regains focus on the main or the farm screen and there was offline income.
#include <string>

#include "engine/core/Object.h"
#include "game/services/AdProvider.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace pellorin {

class OfflinePanel : public BasePanel {
  public:
    engine::Ref<engine::UiText> TxtIncome;
    engine::Ref<engine::UiText> TxtOfflineDuration;
    engine::Ref<engine::Button> BtnAd;
    engine::Ref<engine::Button> BtnGet;
    float income = 0.0f;    // gold earned offline (already credited)
    float duration = 0.0f;  // seconds away
    // Set by the ad's reward callback (on whatever thread it arrives), taken in the next frame.
    AdRewardFlag ADOver;

    void InitPanel() override;
    void Open() override;
    void RefreshPanel() override;
    void Update() override;

    // Sets both figures and refreshes.
    void SetData(float income, float duration);
    void BtnAdOnClick();
    void BtnGetOnClick();
    void BtnCloseOnClick();
    void RewardBackHandler(bool rewardVerify, int rewardAmount, const std::string& rewardName);

    // Whether this opening's video reward has been paid.
    bool Rewarded() const { return rewarded_; }

  private:
    bool rewarded_ = false;
};

}  // namespace pellorin
