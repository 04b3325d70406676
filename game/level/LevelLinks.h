#pragma once
// The calls the running level makes upward, to the weapons, the screens and the game's root above it. The level
// cannot include those layers, so the game's root (GameMain; the app for beforeLevelStart) installs
// these once, right after it creates the level controller. Everything else the level needs lies below
// it and is called directly. A link left empty does nothing (a bare play field without screens).
#include <functional>

namespace pellorin {

class GameLogicController;
class LevelWeapons;

struct LevelLinks {
    // The weapons, which the settlement stops: the weapons layer sits above the level.
    std::function<LevelWeapons*()> weapons;
    // Opens the settlement screen for a settled level (pass or fail): a screen, above the level.
    std::function<void(bool isPass)> openSettlement;
    // Closes the settlement screen and opens the main screen: screens, above the level.
    std::function<void()> returnToMain;
    // Called at the end of every level start: the tutorial's in-level guide is a screen-layer part
    // that the root creates and joins here.
    std::function<void(GameLogicController&)> levelStarted;
    // Called first at every level start; true when it put new settings in use (settings edited while
    // the game runs), so the level's record is read again from them. The app's settings reload
    // answers it, which sits above the whole game.
    std::function<bool()> beforeLevelStart;
};

}  // namespace pellorin
