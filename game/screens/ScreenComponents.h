#pragma once
namespace engine {
class ComponentRegistry;
}

namespace pellorin {

// Registers the menu screens' component types that templates may name, with their template fields:
//   MainPanel (BtnGroupY), GoldPanel (TopPos, RightPos),
//   TruckPanel (TruckItemPrefab, PanelRootYClose, PanelRootYOpen), UITruckItem,
//   WeaponPanel (WeaponItemPrefab, PanelRootYClose, PanelRootYOpen), UIWeaponItem,
//   ShopPanel, CarSkinPanel (CarSkinPrefab), CarSkinProductItem,
//   LevelPanel (BtnLevelPrefab, btnContent: a path below the panel), ButtonLevel (sprite, lockSprite),
//   TileGrid (columns, cellSize, spacing), UiBurst (radius, duration).
// RewardPanel is registered with the HUD's components.
void RegisterScreenComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
