#pragma once
// The truck screen: buys the next truck level with gold and equips an owned car skin. It slides up
// over the main screen and slides away when its background or its close button is tapped.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/StoreSettings.h"
#include "engine/ui/Translation.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

// One car skin tile: the skin's picture (its lock picture while not owned), on the green card while it is
// the truck in use; a tap equips it, or says how a locked skin is won.
class UITruckItem : public engine::Component {
  public:
    std::function<void()> OnClickHandler;
    engine::Ref<engine::UiImage> ImgTruck;
    CarSkin curSkin;
    bool isLock = true;
    bool isUsing = false;

    void Awake() override;
    void SetData(const CarSkin& carSkin, bool isLock);
    void SetInUse(bool inUse);
    void RegisterOnClickHandler(std::function<void()> action) { OnClickHandler = std::move(action); }
    void ItemOnClick();
};

class TruckPanel : public BasePanel {
  public:
    // What the next truck level adds, and the capacity at the last level.
    static constexpr const char* kCapacityGainFormat = N_("容量 {0} → {1}");
    static constexpr const char* kCapacityFormat = N_("容量 {0}");
    static constexpr float kAffordCheckSeconds = 0.02f;
    static constexpr float kSlideSeconds = 0.2f;

    engine::Ref<engine::Button> BtnUpgradeTruck;
    engine::Ref<engine::UiText> TxtPrice;
    engine::Ref<engine::UiText> TxtLv;
    engine::Ref<engine::UiText> TxtCapacityGain;
    engine::Ref<engine::UiImage> ImgTruckMain;
    engine::Ref<engine::SceneObject> TruckItemGroup;
    engine::Ref<engine::RectTransform> PanelRoot;
    std::vector<engine::Ref<UITruckItem>> truckItems;
    // Template values.
    std::string TruckItemPrefab = "templates/ui/TruckItem.json";
    float PanelRootYClose = -1300.0f;
    float PanelRootYOpen = 0.0f;
    float curPrice = 0.0f;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;

    void RefreshTruckItems();
    void ChangeTruckSkin();
    void RefreshBtnUpgrade();
    // "容量 30 → 40" in the shown language; only the capacity when there is no next level.
    static std::string CapacityGainText(int32_t capacity, std::optional<int32_t> next);
    void BtnUpgradeTruckOnClick();
    void BtnBGOnclick();
    void PanelRootTween(bool close);

  private:
    bool AtLastLevel();
    // Says why the upgrade is refused: the gold still missing, or the truck at its last level.
    void RefuseUpgrade();
    uint64_t affordInvoke_ = 0;
};

}  // namespace pellorin
