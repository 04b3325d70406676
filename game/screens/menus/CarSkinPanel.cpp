/*
 * Shows one tile per car skin and equips the skin whose button is tapped. The panel creates tiles
 * as the skin list needs them and reuses them at later refreshes. While open it listens for
 * profile changes, so a newly equipped or won skin redraws all tiles and not just the tapped one.
 */
#include "game/screens/menus/CarSkinPanel.h"

#include "game/economy/GoldStore.h"

#include "engine/assets/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/services/AttribTracking.h"
#include "game/data/Debugger.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void CarSkinProductItem::Awake() {
    ImgProduct = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgProduct");
    TxtEquip = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtEquip");
    TxtName = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtName");
    BtnEquip = ScriptUtils::GetChildComponetScript<engine::Button>(&Owner(), "BtnEquip");
    if (BtnEquip) BtnEquip->onClick.Add(engine::Event<>::Handler([this] { BtnEquipOnClick(); }));
}

void CarSkinProductItem::SetProductData(const CarSkin& p, bool using_, bool locked_) {
    product = p;
    isUsing = using_;
    locked = locked_;
    Refresh();
}

void CarSkinProductItem::Refresh() {
    if (TxtName) TxtName->SetText(product.name);
    // Locked is tested first, so a skin that is not owned never reads as in use, even if both
    // flags are set.
    if (TxtEquip) TxtEquip->SetText(locked ? kNotOwned : isUsing ? kInUse : kUse);
    screens::SetPicture(ImgProduct.Get(), locked ? product.UIlockImage : product.UIImage);
    screens::MarkInUse(GetComponent<engine::UiImage>(), isUsing && !locked);
}

void CarSkinProductItem::BtnEquipOnClick() {
    screens::PlayClick(GetWorld());
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    if (locked) {
        // Not yours yet: the button shakes and says how the skin is won.
        if (BtnEquip) screens::Refuse(GetWorld(), &BtnEquip->Owner(), screens::SkinUnlockText(gm.GetGameSetting(), product.id));
        return;
    }
    // When the skin cannot be applied, the tile keeps its old state and no event is sent.
    if (!gm.ApplyCarSkin(product.id)) return;
    // Only a skin other than the default one is tracked.
    if (product.id != gm.GetGameSetting().userDefault.carSkinId)
        AttribTracking::TrackEvent(TrackEventType::event_9);
    // This marks the tapped tile alone. The tile of the skin used before changes back when the
    // panel is redrawn after the profile change.
    isUsing = true;
    Refresh();
}

void CarSkinPanel::InitPanel() {
    // Only the references are dropped; RefreshPanel then makes new tiles, as it creates one for
    // each skin beyond the size of this list.
    productItems.clear();
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
    AddButtonEvent("BtnClose", [this] { BtnBGOnClick(); });
    ProductGroup = ScriptUtils::FindTheChildNode(&Owner(), "ProductGroup");
}

void CarSkinPanel::Open() {
    BasePanel::Open();
    Listen(true);
}

void CarSkinPanel::Close() {
    BasePanel::Close();
    Listen(false);
}

// A panel can be destroyed without being closed first; its handler must not stay registered with
// the longer-lived game services.
void CarSkinPanel::OnDestroy() {
    Listen(false);
    BasePanel::OnDestroy();
}

// Calls may repeat: listening_ stops a second registration and a removal without one. The flag
// changes only once the game services are found, so a call that came too early can be made again.
void CarSkinPanel::Listen(bool on) {
    if (on == listening_) return;
    GameServices* game = GameServices::Find(GetWorld());
    if (!game) return;
    listening_ = on;
    // Built from the same object and method each time, which is what lets Remove find the handler
    // that Add stored.
    const engine::Event<>::Handler handler{this, &CarSkinPanel::RefreshPanel};
    if (on)
        game->OnProfileChanged.Add(handler);
    else
        game->OnProfileChanged.Remove(handler);
}

void CarSkinPanel::BtnBGOnClick() {
    screens::Ui(GetWorld()).ClosePanel(panelName);
    screens::PlayClose(GetWorld());
}

void CarSkinPanel::RefreshPanel() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const auto& skins = gm.GetGoldStore().Setting().carSkins;
    UserData& user = gm.Profile();
    const auto& owned = user.CarSkin();
    for (size_t i = 0; i < skins.size(); ++i) {
        // Tiles are added in list order, so the tile at index i belongs to skin i. On later
        // refreshes this is skipped and the tile is only refilled.
        if (productItems.size() < i + 1) {
            if (!ProductGroup) return;
            engine::SceneObject* tile =
                engine::TemplateLibrary::Of(GetWorld()).Instantiate(CarSkinPrefab, ProductGroup.Get());
            auto* item = tile->GetComponent<CarSkinProductItem>();
            if (!item) {
                Debugger::LogError("CarSkinPanel: the tile template " + CarSkinPrefab +
                                  " has no CarSkinProductItem");
                // The tile is useless without its component, so it is removed again before the
                // loop is left.
                tile->Destroy();
                return;
            }
            productItems.emplace_back(item);
        }
        CarSkinProductItem* item = productItems[i].Get();
        if (!item) continue;
        // The list position stands for the skin id here.
        const int32_t key = int32_t(i);
        // In use and owned are looked up by position, while the tile equips by product.id, so each
        // skin's id must equal its place in the list. Without an owned list every skin counts as
        // locked.
        item->SetProductData(skins[i], key == user.CurCarSkinId(), !owned || !owned->Contains(key));
    }
}

}  // namespace pellorin
