#pragma once
// The result screen of a level: passed or failed, the level's score, combo score, total and gold, and
// two ways to collect the gold (as it is, or doubled after a rewarded video). Collecting leads back to
// the main screen through the transition curtain.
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

  private:
    GameLogicController* Controller();
    void SetButtonsInteractable(bool interactable);

    engine::Ref<GameLogicController> controller_;
    engine::Sequence bannerSeq_;
    bool collected_ = false;
    bool leaving_ = false;
};

}  // namespace pellorin
