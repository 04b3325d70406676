#pragma once
// The root component of the game scene: at creation it gives the world's services (GameServices, the
// one way in to the game's state) the settings and the scene's pieces, creates the long-lived managers
// and wires them, and lays out the play field before its first frame. It hands nothing out: every part
// of the game reaches the world's state through GameServices::Of(world).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/economy/GameServices.h"
#include "game/bootstrap/PlayFieldLayout.h"
#include "game/settings/SettingsLoader.h"

namespace engine {
class Camera;
}

namespace pellorin {

class SettingManager;
class AudioMgr;
class GameLogicController;
class GameEventManager;
class GameGuider;
class AdProvider;
struct MainPanelLinks;
struct LevelLinks;

class GameMain : public engine::Component {
  public:
    // The world's game root (registered at creation, cleared when it is destroyed); nullptr if none.
    static GameMain* Of(engine::World& world);

    // Scene references and the test flag, set by the scene template.
    SettingManager* settingMgr = nullptr;
    engine::Ref<AudioMgr> audioMgr;
    GameLogicController* logicController = nullptr;
    engine::Ref<engine::SceneObject> CarRoot;
    engine::Ref<engine::SceneObject> GameSceneObj;
    bool isTest = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Holds the level and every sound while a rewarded video is on screen.
    void Update() override;
    GameMain();
    ~GameMain() override;
    void OnApplicationFocus(bool focus) override;

    // Width and height of the camera's view in world units, computed once.
    engine::Vec2 ViewSize();
    GameLogicController* GetLogicController() const { return logicController; }
    // The in-level tutorial guide (nullptr until a level started with a level lesson pending).
    GameGuider* GetGameGuider() const { return gameGuider_.get(); }

    // Opens the offline income screen with the income (already credited) and the time away.
    void OpenOfflinePanel(float income, int64_t seconds);
    // Applies the stored volume, levels and vibration choices, the reduced motion and the text size.
    void ApplyGameConfig();

    // Replaces the truck's visual object under CarRoot with the skin's car template.
    void CreateCarObj(const CarSkin& carSkin);

    // The play field's pieces placed for the current view (used before the first frame).
    PlayFieldLayout LayOutPlayField();

    // The scrolling background of the city in play under the scene's "Background" holder (made again
    // when the city in play changes).
    void ShowCityBackground();

  private:
    // The truck object follows an equipped skin.
    void OnCarSkinApplied();
    // The background follows the city in play.
    void OnProfileChanged();
    // The level controller's links upward (game/level/LevelLinks.h): the weapons, then LinkLevelUpward.
    void LinkLevelController();
    // The level's calls to the screens: the settlement screen, the way back, the in-level guide.
    void LinkLevelUpward(LevelLinks& links);
    // The story on the very first run (over the main screen), the farm screen while the first farm
    // lesson waits, else the main screen.
    void OpenFirstScreen();
    // Starts or ends the hold of the level (when one is played) and of the sound for an advert.
    void HoldForAdvert(bool onScreen);

    GameServices& Services() const;

    GameServices* services_ = nullptr;
    std::optional<engine::Vec2> viewSize_;
    bool advertHold_ = false;
    int32_t backgroundCity_ = -1;  // the city whose background is shown; -1: none yet
    std::unique_ptr<GameGuider> gameGuider_;
    // The ad provider this game made; it goes with the game (a later game's provider stays).
    std::weak_ptr<AdProvider> adProvider_;
};

}  // namespace pellorin
