/*
 * Sells truck levels and lets the player change the truck's skin. RefreshPanel builds or refills
 * the skin tiles, then ChangeTruckSkin sets the level, price and capacity texts and marks the tile
 * in use, and RefreshBtnUpgrade compares the price with the player's gold. curPrice links the last
 * two: ChangeTruckSkin writes it, so it has to run first. A tap on a tile applies the skin and
 * comes back through the tile's handler to ChangeTruckSkin, while a purchase goes through the gold
 * store and ends in a full refresh.
 */
#include "game/screens/menus/TruckPanel.h"
#include "game/economy/GameServices.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/economy/GoldStore.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/data/Debugger.h"
#include "game/ui/UIManager.h"

namespace pellorin {

// ---------------------------------------------------------------- UITruckItem

void UITruckItem::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(engine::Event<>::Handler([this] { ItemOnClick(); }));
    ImgTruck = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgTruck");
}

// The tile keeps its own copy of the skin, because ItemOnClick and the marking in ChangeTruckSkin
// both need its id later.
void UITruckItem::SetData(const CarSkin& carSkin, bool locked) {
    curSkin = carSkin;
    isLock = locked;
    screens::SetPicture(ImgTruck.Get(), locked ? carSkin.UIlockImage : carSkin.UIImage);
}

void UITruckItem::SetInUse(bool inUse) {
    isUsing = inUse;
    screens::MarkInUse(GetComponent<engine::UiImage>(), inUse);
}

void UITruckItem::ItemOnClick() {
    screens::PlayClick(GetWorld());
    // GameMain equips only a skin the player owns; a locked one says how it is won.
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    if (isLock) screens::Refuse(GetWorld(), &Owner(), screens::SkinUnlockText(gm.GetGameSetting(), curSkin.id));
    gm.ApplyCarSkin(curSkin.id);
    // Runs after the skin was applied, so the panel's handler reads the new current skin when it
    // moves the mark.
    if (OnClickHandler) OnClickHandler();
}

// ---------------------------------------------------------------- TruckPanel

void TruckPanel::InitPanel() {
    BtnUpgradeTruck = AddButtonEvent("BtnUpgradeTruck", [this] { BtnUpgradeTruckOnClick(); });
    // RefreshBtnUpgrade makes the button non-interactable when gold is short; this handler is
    // there to tell the player why.
    if (BtnUpgradeTruck) BtnUpgradeTruck->onRefused.Add(engine::Event<>::Handler([this] { RefuseUpgrade(); }));
    TxtPrice = GetChildComponentByName<engine::UiText>("TxtPrice");
    TxtLv = GetChildComponentByName<engine::UiText>("TxtLv");
    TxtCapacityGain = GetChildComponentByName<engine::UiText>("TxtCapacityGain");
    ImgTruckMain = GetChildComponentByName<engine::UiImage>("ImgTruckMain");
    TruckItemGroup = ScriptUtils::FindTheChildNode(&Owner(), "TruckItemGroup");
    PanelRoot = GetChildComponentByName<engine::RectTransform>("PanelRoot");
    AddButtonEvent("BtnBG", [this] { BtnBGOnclick(); });
    AddButtonEvent("BtnClose", [this] { BtnBGOnclick(); });
    // RefreshTruckItems adds a tile for each place this list lacks, so starting empty makes it
    // build the whole row.
    truckItems.clear();
}

void TruckPanel::Open() {
    BasePanel::Open();
    // Gold can change while the sheet is up, so the button is checked again at intervals. Close
    // stops the timer through the same handle, affordInvoke_.
    screens::RestartRepeating(GetWorld(), this, affordInvoke_, kAffordCheckSeconds,
                              [this] { RefreshBtnUpgrade(); });
    PanelRootTween(false);
}

void TruckPanel::Close() {
    BasePanel::Close();
    screens::StopRepeating(GetWorld(), affordInvoke_);
}

void TruckPanel::RefreshPanel() {
    RefreshTruckItems();
    ChangeTruckSkin();
    // Comes after ChangeTruckSkin, which sets the price it compares.
    RefreshBtnUpgrade();
}

// Tile i shows skin i. Tiles are added only when the list is too short and are reused on later
// calls, so a refresh refills them and does not rebuild the row.
void TruckPanel::RefreshTruckItems() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const auto& skins = gm.GetGoldStore().Setting().carSkins;
    const auto& owned = gm.Profile().CarSkin();
    for (size_t i = 0; i < skins.size(); ++i) {
        if (truckItems.size() < i + 1) {
            if (!TruckItemGroup) return;
            UITruckItem* item = screens::AddTile<UITruckItem>(GetWorld(), TruckItemPrefab,
                                                              TruckItemGroup.Get(), "TruckPanel");
            if (!item) return;
            truckItems.emplace_back(item);
        }
        UITruckItem* item = truckItems[i].Get();
        if (!item) continue;
        // Without a record of owned skins every tile is locked.
        const bool locked = !owned || !owned->Contains(skins[i].id);
        item->SetData(skins[i], locked);
        item->RegisterOnClickHandler([this] { ChangeTruckSkin(); });
    }
}

void TruckPanel::ChangeTruckSkin() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    UserData& user = gm.Profile();
    GoldStore& store = gm.GetGoldStore();
    const CarLevel* current = gm.GetCarLevel(user.CarLevelId());
    const int32_t next = user.CarLevelId() + 1;
    const int32_t capacity = current ? current->capacity : 0;
    // With five levels, a player at index 3 is offered index 4; at index 4 the next would be 5,
    // which is past the end, so the texts switch to "Max".
    if (next >= 0 && size_t(next) < store.Setting().carLevel.size()) {
        curPrice = float(store.GetCarProduct(next).price);
        // Shown one higher than the stored id, so id 0 reads as level 1.
        if (TxtLv) TxtLv->SetText(std::to_string((current ? current->id : user.CarLevelId()) + 1));
        if (TxtPrice) TxtPrice->SetText(ProjectHelper::ShowNumber(curPrice, true));
        if (TxtCapacityGain)
            TxtCapacityGain->SetText(CapacityGainText(capacity, store.Setting().carLevel[size_t(next)].capacity));
    } else {
        if (TxtLv) TxtLv->SetText("Max");
        if (TxtPrice) TxtPrice->SetText("∞");
        if (TxtCapacityGain) TxtCapacityGain->SetText(CapacityGainText(capacity, std::nullopt));
    }
    screens::SetPicture(ImgTruckMain.Get(), store.GetCarSkinProduct(user.CurCarSkinId()).UIImage);
    // The tile of the truck in use wears the green card.
    for (auto& ref : truckItems)
        if (UITruckItem* item = ref.Get()) item->SetInUse(item->curSkin.id == user.CurCarSkinId());
}

std::string TruckPanel::CapacityGainText(int32_t capacity, std::optional<int32_t> next) {
    // No next level means there is no gain to show, so the text has the present capacity alone.
    if (!next) return screens::FormatText(engine::Tr(kCapacityFormat), {std::to_string(capacity)});
    return screens::FormatText(engine::Tr(kCapacityGainFormat), {std::to_string(capacity), std::to_string(*next)});
}

bool TruckPanel::AtLastLevel() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    return size_t(gm.Profile().CarLevelId() + 1) >= gm.GetGoldStore().Setting().carLevel.size();
}

void TruckPanel::RefuseUpgrade() {
    if (!BtnUpgradeTruck) return;
    // The last level is tested first, since a gold shortage means nothing when there is no level
    // left to buy.
    screens::Refuse(GetWorld(), &BtnUpgradeTruck->Owner(),
                    AtLastLevel() ? std::string(screens::kMaxLevel)
                                  : screens::GoldShortText(curPrice, GameServices::Of(GetWorld()).Profile().Gold()));
}

void TruckPanel::RefreshBtnUpgrade() {
    // Having exactly the price is enough: 500 gold turns the button on for a price of 500.
    if (BtnUpgradeTruck) BtnUpgradeTruck->SetInteractable(curPrice <= GameServices::Of(GetWorld()).Profile().Gold());
}

void TruckPanel::BtnUpgradeTruckOnClick() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    UserData& user = gm.Profile();
    // Worked out before the purchase and used for both the order and the event name: from index 2
    // the store is asked for 3 and the event is "Car UpgradeLv 3".
    const int32_t next = user.CarLevelId() + 1;
    const StoreReceipt receipt = gm.GetGoldStore().UpgradeCarTo(user, next);
    if (receipt == StoreReceipt::successed) {
        const std::string event = "Car UpgradeLv " + std::to_string(next);
        screens::TrackClick(event);
        AttribTracking::TrackEvent(TrackEventType::event_6);
        screens::PlayPurchase(GetWorld());
    } else {
        Debugger::LogError(std::string("升级卡车失败:") + StoreReceiptName(receipt));
        RefuseUpgrade();
    }
    // Runs after a refusal too, so the texts and the button match the player's data either way.
    RefreshPanel();
}

void TruckPanel::BtnBGOnclick() {
    screens::PlayClose(GetWorld());
    // Only starts the slide; the close flag and the panel's class name go to SlideSheet, and
    // ClosePanel is not called here.
    PanelRootTween(true);
}

void TruckPanel::PanelRootTween(bool close) {
    screens::SlideSheet(GetWorld(), PanelRoot.Get(), close ? PanelRootYClose : PanelRootYOpen, kSlideSeconds,
                        close, ClassNameOf<TruckPanel>());
}

}  // namespace pellorin
