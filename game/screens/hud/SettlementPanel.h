#pragma once
// The result screen of a level: passed or failed, the level's score, combo score, total and gold, and
// two ways to collect the gold (as it is, or doubled after a rewarded video). Collecting leads back to
// the main screen through the transition curtain. A passed level shows the stars it earned, coming in
// one by one after the banner, and a line that matches them; a failed level shows no stars.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/services/AdProvider.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace pellorin {

class GameLogicController;

class SettlementPanel : public BasePanel {
  public:
    static constexpr float kBannerFadeSeconds = 0.3f;
    static constexpr float kBannerScaleSeconds = 0.8f;
    // The stars come in after the banner has landed, one after the other.
    static constexpr float kFirstStarSeconds = kBannerScaleSeconds;
    static constexpr float kStarIntervalSeconds = 0.35f;
    static constexpr float kStarPopSeconds = 0.3f;
    // How long the line of a failed level's doubled gold stands before the screen is left.
    static constexpr float kFailPayoutHoldSeconds = 1.5f;

    // The line under the result: one per number of stars, none (0) meaning a failed level.
    static const char* ResultLine(int32_t stars);
    // The plain line of gold a failed level's doubled payout brought.
    static std::string FailPayoutLine(int64_t gold);

    engine::Ref<engine::Button> BtnPickGold;
    engine::Ref<engine::Button> BtnAds;
    engine::Ref<engine::UiText> TxtScoreBase;
    engine::Ref<engine::UiText> TxtScoreGold;
    engine::Ref<engine::UiText> TxtScoreCombo;
    engine::Ref<engine::UiText> TxtScoreTotal;
    engine::Ref<engine::UiText> TxtScore;
    engine::Ref<engine::UiText> TxtAdsScore;
    engine::Ref<engine::SceneObject> LevelSucceed;
    engine::Ref<engine::SceneObject> LevelFailed;
    engine::Ref<engine::SceneObject> SuccessParticle;
    engine::Ref<engine::SceneObject> FailParticle;
    engine::Ref<engine::SceneObject> SuccessTip;
    engine::Ref<engine::SceneObject> FailTip;
    // "Stars" with "Star1".."Star3"; each star's "Fill" is the earned star over its empty slot.
    engine::Ref<engine::SceneObject> Stars;
    std::array<engine::Ref<engine::SceneObject>, 3> StarFills;
    // Set by the ad's reward callback (on whatever thread it arrives), taken in the next frame.
    AdRewardFlag ADOver;

    void InitPanel() override;
    void RefreshPanel() override;
    void Update() override;

    // Shows the result (called right after the panel is opened).
    void SetStauts(bool isPass);
    void BtnPickGoldOnClick();
    void BtnAdsOnClick();
    void RewardBackHandler(bool rewardVerify, int rewardAmount, const std::string& rewardName);
    void BtnCloseOnClic();

    // Whether this opening's gold has been paid (a payout also locks both buttons).
    bool Collected() const { return collected_; }
    // The stars this opening shows (0 for a failed level), and how many of them have come in so far.
    int32_t EarnedStars() const { return stars_; }
    int32_t StarsShown() const;

  private:
    GameLogicController* Controller();
    void SetButtonsInteractable(bool interactable);
    void ShowStars(int32_t stars);
    void ShowFailPayout(int64_t gold);

    engine::Ref<GameLogicController> controller_;
    engine::Sequence bannerSeq_;
    engine::Sequence starSeq_;
    engine::Sequence leaveSeq_;
    int32_t stars_ = 0;
    bool isPass_ = true;
    bool collected_ = false;
    bool leaving_ = false;
};

}  // namespace pellorin
