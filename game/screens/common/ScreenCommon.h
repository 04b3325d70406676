#pragma once
// Small helpers the menu screens share: the game's services, the button sounds, opening screens that
// belong to later parts of the game, and the two analytics channels most buttons report to.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "game/ui/BasePanel.h"
#include "game/ui/TypeName.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace pellorin {

class AudioMgr;
struct CityData;
class LevelContext;
class GameServices;
class GoldStore;
class LevelStarsData;
class SkillManager;
class UIManager;
class UserData;
struct CarLevel;
struct CarSkin;
struct GameSetting;
struct LevelSetting;

namespace screens {

// Raised when a sheet over the main screen (truck, weapon) starts to slide away: the world's one list,
// which the main screen joins while shown to bring its buttons back.
engine::Event<>& OnSheetClosing(engine::World& world);
// The scene's audio manager, or nullptr (a world without sound).
AudioMgr* Audio(engine::World& world);
void PlayClick(engine::World& world);
void PlayClose(engine::World& world);
void PlayPurchase(engine::World& world);
void PlayEquip(engine::World& world);

UIManager& Ui(engine::World& world);

// Plays a rewarded video and preloads the next one; `onReward` runs when the player earned the reward,
// possibly on the ad SDK's thread, so it must only set a flag. Without an ad provider nothing plays:
// logged as `who` failing to offer `what`, and false.
bool PlayRewardedVideo(const std::string& who, const std::string& what,
                       std::function<void(bool rewardVerify, int rewardAmount, const std::string& rewardName)> onReward);
// Opens a panel by name when the UI settings list it; otherwise logs an error naming the screen and
// returns nullptr, so a button whose screen is not part of the game yet does nothing instead of
// breaking the screen it sits on.
BasePanel* OpenListedPanel(engine::World& world, const std::string& name);
// Whether the UI settings list a panel of that name.
bool IsListed(engine::World& world, const std::string& name);
// Whether the panel is in the UI manager's shown set (false before the manager exists).
bool IsShown(engine::World& world, const std::string& name);

// Shows a picture; an empty path (a product without a picture yet) shows nothing rather than a blank
// white rectangle.
void SetPicture(engine::UiImage* image, const std::string& sprite);

// Builds one tile of a screen's list from `prefab` under `group` and returns its component T. A
// template without T is logged (naming `owner`, the template and T), the tile removed and nullptr
// returned, so a broken template shows as a missing tile rather than a crash.
engine::SceneObject* InstantiateTile(engine::World& world, const std::string& prefab,
                                     engine::SceneObject* group);
void DiscardTile(engine::SceneObject* tile, const std::string& why);
template <class T>
T* AddTile(engine::World& world, const std::string& prefab, engine::SceneObject* group,
           std::string_view owner) {
    engine::SceneObject* tile = InstantiateTile(world, prefab, group);
    if (T* item = tile->GetComponent<T>()) return item;
    DiscardTile(tile, std::string(owner) + ": the tile template " + prefab + " has no " + ClassNameOf<T>());
    return nullptr;
}

// Starts a check repeated every `interval` seconds of real time for `owner`, replacing the one `id`
// holds, so opening a screen twice never leaves two running.
void RestartRepeating(engine::World& world, const engine::Object* owner, uint64_t& id, float interval,
                      std::function<void()> check);
// Stops the check `id` holds (if any) and clears it.
void StopRepeating(engine::World& world, uint64_t& id);

// The slide of a sheet that rises over the main screen: `root` moves to `y` in `seconds` of real
// time and its canvas group, when it has one, fades in or out along. Closing also brings the main
// screen's button group back and closes the panel `panelName` when the fade ends (at once without a
// fade). Without a root there is nothing to move: closing closes the panel straight away.
void SlideSheet(engine::World& world, engine::RectTransform* root, float y, float seconds, bool close,
                const std::string& panelName);

// The same event on the engine analytics channel (no parameters) and as an attribution game event.
void TrackClick(std::string_view name);

// Replaces "{0}", "{1}", … with the arguments.
std::string FormatText(std::string format, std::initializer_list<std::string> args);

}  // namespace screens
}  // namespace pellorin
