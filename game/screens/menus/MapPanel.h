#pragma once
// The map: the farms of the cities along a road, each with its name and picture. A locked farm is
// dimmed behind a padlock and says what opens it; the farm in play carries a marker. Tapping an
// unlocked farm moves the game to it (saved) and goes back to the main screen, which then shows that
// city; a tap on a locked one shakes it and says what opens it. The level select opens from here too.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Translation.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

struct CitySetting;

class MapFarm : public engine::Component {
  public:
    // Locked farms: the grey over their picture.
    static constexpr engine::Color kLockedTint{0.42f, 0.45f, 0.5f, 1.0f};

    engine::Ref<engine::UiImage> ImgFarm;
    engine::Ref<engine::UiText> TxtName;
    engine::Ref<engine::SceneObject> Lock;
    engine::Ref<engine::UiText> TxtLock;
    engine::Ref<engine::SceneObject> Current;
    engine::Ref<engine::Button> button;

    int32_t cityId = 0;
    bool locked = false;
    bool current = false;

    void Awake() override;
    void SetFarm(int32_t city, const std::string& name, const std::string& sprite, bool isLocked, bool isCurrent,
                 const std::string& lockText);
    void OnClick();

  private:
    std::string lockText_;
};

class MapPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "MapPanel";
    // What opens city n: passing the last level of the city before it.
    static constexpr const char* kUnlockFormat = N_("通关{0}第{1}关解锁");

    // Template values: the farm tile, the pictures of the farms in city order (a city beyond the list
    // shows the last), and where the stops lie: from the bottom of the road to its top, swinging from
    // side to side.
    std::string FarmPrefab = "templates/ui/MapFarm.json";
    std::vector<std::string> farmSprites;
    float bottomY = -560.0f;
    float topY = 480.0f;
    float sideX = 200.0f;

    engine::Ref<engine::SceneObject> Farms;
    std::vector<engine::Ref<MapFarm>> farms;

    void InitPanel() override;
    void RefreshPanel() override;
    void BtnCloseOnClick();
    void BtnLevelsOnClick();
    // Moves the game to `city` (when unlocked) and back to the main screen; false for a locked one.
    bool ChooseFarm(int32_t city);

    // "通关 阳光农场 第12关解锁" for city `cityId` of `cities`; "" for the first city.
    static std::string UnlockText(const CitySetting& cities, int32_t cityId);
    // Where stop `index` of `count` lies (canvas units, from the centre).
    engine::Vec2 StopPlace(size_t index, size_t count) const;
};

}  // namespace pellorin
