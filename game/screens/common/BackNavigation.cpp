#include "game/screens/common/BackNavigation.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "game/data/ScriptUtils.h"
#include "game/screens/hud/PausePanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin::screens {

namespace {

// Screens that keep the key while they show: the story and the lessons run to their end, the curtain
// is half-way between two screens, and a settlement waits for its gold to be taken.
constexpr std::array<std::string_view, 5> kHolding = {"StoryPanel", "NewTutorialPanel", "TutorialPanel",
                                                      "TransitionPanel", "SettlementPanel"};

// The screens the key closes and the button that does it: their close button, or the background a
// tap closes them with (the check-in calendar keeps its lesson's rule that way).
struct Closer {
    std::string_view panel, button;
};
constexpr std::array<Closer, 18> kClosers = {{
    {"ShowDialogPanel_2Btn", "BtnCancel"},
    {"ShowDialogPanel_0Btn", "BtnBG"},
    {PausePanel::panelName, "BtnResume"},
    {"RewardPanel", "BtnBG"},
    {"OfflinePanel", "BtnGet"},
    {"RadioPanel", "BtnClose"},
    {"CheckInPanel", "BtnBG"},
    {"AboutPanel", "BtnBG"},
    {"SetUpPanel", "BtnBG"},
    {"CarSkinPanel", "BtnClose"},
    {"ShopPanel", "BtnClose"},
    {"TruckPanel", "BtnClose"},
    {"WeaponPanel", "BtnClose"},
    {"LevelPanel", "BtnClose"},
    {"FarmPanel", "BtnMain"},
    {"MapPanel", "BtnClose"},
    {"AlbumPanel", "BtnClose"},
    {"CityUnlockPanel", "BtnLater"},
}};

// Where a shown panel stands in the drawing order: its layer's place under the canvas, then its own
// place in the layer (later is drawn over earlier).
std::pair<int, int> DrawOrder(const BasePanel& panel) {
    const engine::SceneObject& obj = panel.Owner();
    const engine::SceneObject* layer = obj.Parent();
    return {layer ? layer->SiblingIndex() : 0, obj.SiblingIndex()};
}

bool PressIn(BasePanel& panel, std::string_view name) {
    auto* b = ScriptUtils::GetChildComponetScript<engine::Button>(&panel.Owner(), std::string(name));
    return b && b->Press();
}

}  // namespace

BackStep GoBack(engine::World& world, const std::function<void()>& quit) {
    UIManager* found = UIManager::Find(world);
    if (!found) return {};  // no screens (a bare play field)
    UIManager& ui = *found;

    // The topmost shown panel among those the key knows.
    BasePanel* top = nullptr;
    std::string topName;
    std::string_view topButton;
    auto consider = [&](std::string_view name, std::string_view button) {
        BasePanel* p = ui.ShownPanel(std::string(name));
        if (!p || !p->Owner().ActiveInHierarchy()) return;
        if (!top || DrawOrder(*top) < DrawOrder(*p)) {
            top = p;
            topName = std::string(name);
            topButton = button;
        }
    };
    for (std::string_view name : kHolding) consider(name, {});
    for (const Closer& c : kClosers) consider(c.panel, c.button);

    // A level's lesson keeps the key for itself, but the level under it pauses as its pause button
    // would (the menu opens above the lesson).
    const bool lesson = topName == "NewTutorialPanel" || topName == "TutorialPanel";
    BasePanel* hud = ui.ShownPanel("GamePanel");
    if (hud && !hud->Owner().ActiveInHierarchy()) hud = nullptr;
    if (top && lesson && hud && PressIn(*hud, "BtnPause")) return {BackResult::Pressed, "GamePanel", "BtnPause"};

    if (top) {
        if (topButton.empty()) return {BackResult::Held, topName, ""};
        if (!PressIn(*top, topButton)) return {BackResult::Held, topName, ""};
        return {BackResult::Pressed, topName, std::string(topButton)};
    }

    // A level on screen: the key is the HUD's pause button.
    if (hud) {
        if (PressIn(*hud, "BtnPause")) return {BackResult::Pressed, "GamePanel", "BtnPause"};
        return {BackResult::Held, "GamePanel", ""};
    }

    if (BasePanel* main = ui.ShownPanel("MainPanel"); main && main->Owner().ActiveInHierarchy()) {
        if (!quit) return {BackResult::Held, "MainPanel", ""};
        ui.ShowDialog_2Btn(kQuitQuestion, quit, {});
        return {BackResult::AskedQuit, "MainPanel", ""};
    }
    return {};
}

}  // namespace pellorin::screens
