#pragma once
// Small helpers the menu screens share: the game's services, the button sounds, opening screens that
// belong to later parts of the game, and the two analytics channels most buttons report to.
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiImage;
}

namespace pellorin {

class AudioMgr;
class GameMain;
class UIManager;

namespace screens {

// GameMain's single instance; throws std::logic_error when the game has not been created.
GameMain& Main();
// The scene's audio manager, or nullptr (a world without sound).
AudioMgr* Audio();
void PlayClick();
void PlayClose();
void PlayPurchase();
void PlayEquip();

UIManager& Ui(engine::World& world);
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

// The same event on the engine analytics channel (no parameters) and as an attribution game event.
void TrackClick(std::string_view name);

// Replaces "{0}", "{1}", … with the arguments.
std::string FormatText(std::string format, std::initializer_list<std::string> args);

}  // namespace screens
}  // namespace pellorin
