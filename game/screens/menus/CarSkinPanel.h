#pragma once
// The garage: one tile per car skin with its name and an equip button ("尚未拥有" while not owned,
// "正在使用" for the skin in use, else "使用").
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/StoreSettings.h"
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class CarSkinProductItem : public engine::Component {
  public:
    static constexpr const char* kNotOwned = N_("尚未拥有");
    static constexpr const char* kInUse = N_("正在使用");
    static constexpr const char* kUse = N_("使用");

    CarSkin product;
    bool isUsing = false;
    bool locked = true;
    engine::Ref<engine::UiImage> ImgProduct;
    engine::Ref<engine::UiText> TxtEquip;
    engine::Ref<engine::UiText> TxtName;
    engine::Ref<engine::Button> BtnEquip;

    void Awake() override;
    void SetProductData(const CarSkin& product, bool isUsing, bool locked);
    void Refresh();
    void BtnEquipOnClick();
};

class CarSkinPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "CarSkinPanel";

    // Template value.
    std::string CarSkinPrefab = "templates/ui/CarSkinItem.json";
    std::vector<engine::Ref<CarSkinProductItem>> productItems;
    engine::Ref<engine::SceneObject> ProductGroup;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void OnDestroy() override;
    void RefreshPanel() override;
    void BtnBGOnClick();

  private:
    // While shown, a changed profile (a skin equipped or won) redraws the tiles.
    void Listen(bool on);
    bool listening_ = false;
};

}  // namespace pellorin
