#pragma once
// The gold counter the main screen keeps open beside it: it shows the stored gold at once when it first
// appears, counts smoothly to the player's gold whenever the gold store reports a change, and can sit at the top centre (main
// screen) or the top right (farm screen). Its plate is a button: beside the main screen it opens the shop.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class RectTransform;
class UiText;
}  // namespace engine

namespace pellorin {

class GoldPanel : public BasePanel {
  public:
    static constexpr float kCountSeconds = 0.2f;

    engine::Ref<engine::UiText> TxtGold;
    engine::Ref<engine::UiText> TxtOfflineMultiplier;
    engine::Ref<engine::RectTransform> GoldRoot;
    // Anchored positions of GoldRoot at the top and at the right (template values).
    engine::Vec2 TopPos{0.0f, -90.0f};
    engine::Vec2 RightPos{-250.0f, -90.0f};
    // The value shown now (whole numbers only).
    float gold = 0.0f;
    engine::Ref<engine::Button> BtnPlate;  // the plate (GoldRoot)

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void OnDestroy() override;
    void RefreshPanel() override;

    // What a tap on the plate does (the screen beside it sets it); without one the plate does not react.
    void SetPlateAction(std::function<void()> action);

    void AdapTiveTop();
    void AdapTiveRight();

  private:
    void Show(float value);
    // While shown, every change of the gold (the store's OnGoldChanged) counts to the new value.
    void Listen(bool on);
    bool listening_ = false;
    engine::Tween count_;
    // Nothing shown yet: the first value is the stored one, not something just earned.
    bool shownOnce_ = false;
    std::function<void()> plateAction_;
};

}  // namespace pellorin
