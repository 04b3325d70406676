#pragma once
// The pause menu over a paused level: resume, play the level again from its start, or give it up for
// the main screen. Both ways out of the level ask first, since the level's harvest is lost. The HUD
// opens it (its pause button, Escape, a loss of the window's focus) and does what its buttons ask.
#include <functional>
#include <string>

#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace pellorin {

class GamePanel;

// What the pause menu's replay button does, installed by the application in the world's registry: it
// saves the run so far for a bug report and gives the words to show the player (the folder it used).
struct BugReportHook {
    std::function<std::string()> save;
};

class PausePanel : public BasePanel {
  public:
    static constexpr const char* panelName = "PausePanel";
    // Broken after the question, so that the dialog never leaves its last character alone on a line.
    static constexpr const char* kAbandonQuestion = N_("放弃本关？\n本关的收获不会保留");
    static constexpr const char* kNoReplay = N_("这个版本不能保存回放");

    void InitPanel() override;
    void BtnResumeOnClick();
    void BtnRestartOnClick();
    void BtnHomeOnClick();
    // Saves the replay and a screenshot for a bug report and shows where; the level stays paused.
    void BtnReplayOnClick();

  private:
    GamePanel* Hud();
    // Asks whether to leave the level, then leaves it the given way.
    void AskThen(void (GamePanel::*leave)());
};

}  // namespace pellorin
