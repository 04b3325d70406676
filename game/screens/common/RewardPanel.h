#pragma once
// The shared reward pop-up: a picture, up to two lines of text and an amount, a gold badge for gold
// rewards, and a close callback for the screen that opened it. Tapping anywhere closes it.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class RewardPanel : public BasePanel {
  public:
    engine::Ref<engine::UiText> RewardText;
    engine::Ref<engine::UiText> RewardText2;
    engine::Ref<engine::UiText> RewardTextNum;
    engine::Ref<engine::UiImage> RewardImg;
    engine::Ref<engine::SceneObject> RewardGold;
    // Run once when the pop-up closes, then forgotten.
    std::function<void()> OnCloseCallBack;

    void InitPanel() override;
    void Open() override;

    // Called right after OpenPanel<RewardPanel>(). rewardName is not shown; rewardImg is a sprite path.
    RewardPanel* SetData(const std::string& rewardName, const std::string& rewardContent1,
                         const std::string& rewardContent2, const std::string& rewardNum,
                         const std::string& rewardImg, bool isGold);
    RewardPanel* SetCloseCallBack(std::function<void()> action);
    void BtnBGOnClick();
};

}  // namespace pellorin
