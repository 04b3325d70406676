#pragma once
// The gold counter the main screen keeps open beside it: it counts smoothly to the player's gold and
// can sit at the top centre (main screen) or the top right (farm screen).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace engine {
class RectTransform;
class UiText;
}  // namespace engine

namespace pellorin {

class GoldPanel : public BasePanel {
  public:
    static constexpr float kRefreshSeconds = 0.2f;
    static constexpr float kCountSeconds = 0.2f;

    engine::Ref<engine::UiText> TxtGold;
    engine::Ref<engine::UiText> TxtOfflineMultiplier;
    engine::Ref<engine::RectTransform> GoldRoot;
    // Anchored positions of GoldRoot at the top and at the right (template values).
    engine::Vec2 TopPos{0.0f, -90.0f};
    engine::Vec2 RightPos{-250.0f, -90.0f};
    // The value shown now (whole numbers only).
    float gold = 0.0f;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;

    void AdapTiveTop();
    void AdapTiveRight();

  private:
    void Show(float value);
    uint64_t refreshInvoke_ = 0;
    engine::Tween count_;
};

}  // namespace pellorin
