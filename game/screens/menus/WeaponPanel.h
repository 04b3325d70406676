#pragma once
// The weapon screen: equips an owned weapon and buys its size and duration upgrades with gold. It
// slides up over the main screen and slides away when its background or its close button is tapped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/StoreSettings.h"
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

// One weapon tile: the weapon's picture (its lock picture and unlock level while not owned).
class UIWeaponItem : public engine::Component {
  public:
    static constexpr const char* kLockFormat = N_("第{0}关");

    std::function<void()> OnClickHandler;
    engine::Ref<engine::UiImage> ImgWeapon;
    engine::Ref<engine::UiText> TxtLock;
    SkillProduct curSkill;
    bool isLock = true;

    void Awake() override;
    void SetData(const SkillProduct& Skill, bool isLock);
    // The equipped weapon's tile wears the green card.
    void SetInUse(bool inUse);
    void RegisterOnClickHandler(std::function<void()> action) { OnClickHandler = std::move(action); }
    void ItemOnClick();
};

class WeaponPanel : public BasePanel {
  public:
    // What the next size and duration levels give; the value alone at the last level.
    static constexpr const char* kSizeGainFormat = N_("尺寸 {0}% → {1}%");
    static constexpr const char* kSizeFormat = N_("尺寸 {0}%");
    static constexpr const char* kDurationGainFormat = N_("时长 {0}秒 → {1}秒");
    static constexpr const char* kDurationFormat = N_("时长 {0}秒");
    static constexpr float kAffordCheckSeconds = 0.02f;
    static constexpr float kSlideSeconds = 0.2f;

    engine::Ref<engine::Button> BtnUpgradeSize;
    engine::Ref<engine::Button> BtnUpgradeDuration;
    engine::Ref<engine::UiText> TxtPriceSize;
    engine::Ref<engine::UiText> TxtLvSize;
    engine::Ref<engine::UiText> TxtPriceDuration;
    engine::Ref<engine::UiText> TxtLvDuration;
    engine::Ref<engine::UiText> TxtSizeGain;
    engine::Ref<engine::UiText> TxtDurationGain;
    engine::Ref<engine::UiText> TxtWeaponName;
    engine::Ref<engine::UiText> TxtWeaponDesc;
    engine::Ref<engine::UiImage> ImgWeaponMain;
    engine::Ref<engine::SceneObject> WeaponItemGroup;
    engine::Ref<engine::RectTransform> PanelRoot;
    engine::Ref<engine::SceneObject> UpgradeWeapon;
    std::vector<engine::Ref<UIWeaponItem>> WeaponItems;
    // Template values.
    std::string WeaponItemPrefab = "templates/ui/WeaponItem.json";
    float PanelRootYClose = -1300.0f;
    float PanelRootYOpen = 0.0f;
    float curPriceSize = 0.0f;
    float curPriceDuration = 0.0f;
    bool sizeMax = false;
    bool durationMax = false;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override;

    void RefreshWeaponItems();
    void ChangeWeapon();
    void RefreshBtnUpgrade();
    // The size track's line at `level` (the weapon's scale as a percentage); "" for a weapon without
    // the track (one level only).
    static std::string SizeGainText(const SkillSizeProduct& track, int32_t level);
    // The duration track's line at `level` (seconds, one decimal at most); "" without the track.
    static std::string DurationGainText(const SkillDurationProduct& track, int32_t level);
    void BtnUpgradeSizeOnClick();
    void BtnUpgradeDurationOnClick();
    void BtnBGOnclick();
    void PanelRootTween(bool close);

  private:
    // Says why an upgrade is refused: the gold still missing, or the track at its maximum.
    void RefuseUpgrade(engine::Button* button, float price, bool max);
    uint64_t affordInvoke_ = 0;
};

}  // namespace pellorin
