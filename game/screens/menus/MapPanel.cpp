/*
 * Draws one tile per city along a zigzag road and turns a tap on a tile into a change of city.
 * RefreshPanel builds missing tiles and hands each its state through SetFarm; a tile keeps that
 * state and, when tapped, either refuses or passes its city index to the panel's ChooseFarm. The
 * unlocked city in the profile decides both what is drawn as locked and what may be chosen.
 * Leaving the panel closes it first and then opens the next screen by name.
 */
#include "game/screens/menus/MapPanel.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/Debugger.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/settings/CitySetting.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void MapFarm::Awake() {
    ImgFarm = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgFarm");
    TxtName = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtName");
    TxtLock = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtLock");
    Lock = ScriptUtils::FindTheChildNode(&Owner(), "Lock");
    Current = ScriptUtils::FindTheChildNode(&Owner(), "Current");
    // A button on the tile's own node wins; otherwise the child "BtnFarm" takes the taps. With
    // neither, the tile is only drawn.
    button = GetComponent<engine::Button>();
    if (!button) button = ScriptUtils::GetChildComponetScript<engine::Button>(&Owner(), "BtnFarm");
    if (button) button->onClick.Add(engine::Event<>::Handler([this] { OnClick(); }));
}

// Stores the state that OnClick reads later, then redraws. Each part is checked for null, so a
// template may leave some out.
void MapFarm::SetFarm(int32_t city, const std::string& name, const std::string& sprite, bool isLocked,
                      bool isCurrent, const std::string& lockText) {
    cityId = city;
    locked = isLocked;
    // A locked farm never carries the marker, even when the caller passes it as current.
    current = isCurrent && !isLocked;
    lockText_ = lockText;
    if (TxtName) TxtName->SetText(name);
    screens::SetPicture(ImgFarm.Get(), sprite);
    if (ImgFarm) ImgFarm->SetColor(locked ? kLockedTint : engine::Color::White());
    if (Lock) Lock->SetActive(locked);
    if (TxtLock) TxtLock->SetText(locked ? lockText : "");
    if (Current) Current->SetActive(current);
}

void MapFarm::OnClick() {
    screens::PlayClick(GetWorld());
    if (locked) {
        // The button's node is the one handed over for the refusal; a tile without a button passes
        // itself.
        screens::Refuse(GetWorld(), button ? &button->Owner() : &Owner(), lockText_);
        return;
    }
    // The map is the farm's parent's panel; it is reached by name.
    if (BasePanel* map = screens::Ui(GetWorld()).ShownPanel(MapPanel::panelName))
        if (auto* panel = dynamic_cast<MapPanel*>(map)) panel->ChooseFarm(cityId);
}

void MapPanel::InitPanel() {
    AddButtonEvent("BtnClose", [this] { BtnCloseOnClick(); });
    AddButtonEvent("BtnLevels", [this] { BtnLevelsOnClick(); });
    Farms = ScriptUtils::FindTheChildNode(&Owner(), "Farms");
}

// Even stops lie left and odd ones right, with heights spread evenly. With the default values and
// three stops they are (-200, -560), (200, -40) and (-200, 480).
engine::Vec2 MapPanel::StopPlace(size_t index, size_t count) const {
    // A single stop stays at the bottom, which also avoids dividing by zero.
    const float t = count > 1 ? float(index) / float(count - 1) : 0.0f;
    const float x = index % 2 == 0 ? -sideX : sideX;
    return {x, bottomY + (topY - bottomY) * t};
}

std::string MapPanel::UnlockText(const CitySetting& cities, int32_t cityId) {
    // Besides the first city, negative indexes and those past the list end here, so the lookup of
    // the city before stays in range.
    if (cityId <= 0 || size_t(cityId) > cities.cities.size()) return "";
    const CityData& before = cities.cities[size_t(cityId - 1)];
    const size_t levels = before.levelSetting ? before.levelSetting->levels.size() : 0;
    // The level count doubles as the number of the last level: 12 levels give "12". A city without
    // levels still names level 1.
    return screens::FormatText(engine::Tr(kUnlockFormat), {engine::Tr(before.name), std::to_string(std::max<size_t>(levels, 1))});
}

void MapPanel::RefreshPanel() {
    GameServices& gm = GameServices::Of(GetWorld(), "the map");
    const CitySetting& cities = gm.GetCitySetting();
    UserData& user = gm.Profile();
    if (!Farms) {
        Debugger::LogError("MapPanel: no \"Farms\" below the panel for the farms");
        return;
    }
    const size_t count = cities.cities.size();
    // Crowded maps draw their farms smaller, so they keep to the road.
    const float scale = count > 3 ? 3.0f / float(count) : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        // Tiles are kept between refreshes and added only at the end, so farms[i] belongs to city
        // i. A tile that can't be made ends the refresh, which keeps that order.
        if (farms.size() < i + 1) {
            MapFarm* farm = screens::AddTile<MapFarm>(GetWorld(), FarmPrefab, Farms.Get(), "MapPanel");
            if (!farm) return;
            // One name per farm ("BtnFarm1" for the first city), so scripts and tests can tap it.
            farm->Owner().SetName("BtnFarm" + std::to_string(i + 1));
            farms.emplace_back(farm);
        }
        MapFarm* farm = farms[i].Get();
        if (!farm) continue;
        if (auto* rect = farm->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(StopPlace(i, count));
        farm->Owner().SetLocalScale({scale, scale});
        const CityData& city = cities.cities[i];
        // The empty list is handled apart because size() - 1 would wrap around on an unsigned
        // zero.
        const std::string sprite =
            farmSprites.empty() ? std::string() : farmSprites[std::min(i, farmSprites.size() - 1)];
        // UnlockedCity is the highest open index: at 1, cities 0 and 1 are open and 2 is locked.
        // ChooseFarm applies the same limit.
        const bool locked = int32_t(i) > user.UnlockedCity();
        farm->SetFarm(int32_t(i), city.name, sprite, locked, int32_t(i) == user.CurCityId(),
                      UnlockText(cities, int32_t(i)));
    }
}

bool MapPanel::ChooseFarm(int32_t city) {
    GameServices& gm = GameServices::Of(GetWorld(), "the map");
    UserData& user = gm.Profile();
    // Checked again here because callers other than a tile can pass any index; a refused city
    // leaves the panel open and the profile as it was.
    if (city < 0 || city > user.UnlockedCity()) return false;
    // Choosing the city already in play skips the switch but still returns to the main screen. The
    // switch comes before MainPanel opens, so that screen finds the new city.
    if (city != user.CurCityId()) user.SwitchCity(city);
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
    return true;
}

void MapPanel::BtnCloseOnClick() {
    screens::PlayClose(GetWorld());
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("MainPanel");
}

void MapPanel::BtnLevelsOnClick() {
    screens::PlayClick(GetWorld());
    UIManager& ui = screens::Ui(GetWorld());
    ui.ClosePanel(panelName);
    ui.OpenPanel("LevelPanel");
}

}  // namespace pellorin
