#pragma once
// The pause menu over a paused level: resume, play the level again from its start, or give it up for
// the main screen. Both ways out of the level ask first, since the level's harvest is lost. The HUD
// opens it (its pause button, Escape, a loss of the window's focus) and does what its buttons ask.
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace pellorin {

class GamePanel;

class PausePanel : public BasePanel {
  public:
    static constexpr const char* panelName = "PausePanel";
    // Broken after the question, so that the dialog never leaves its last character alone on a line.
    static constexpr const char* kAbandonQuestion = N_("放弃本关？\n本关的收获不会保留");

    void InitPanel() override;
    void BtnResumeOnClick();
    void BtnRestartOnClick();
    void BtnHomeOnClick();

  private:
    GamePanel* Hud();
    // Asks whether to leave the level, then leaves it the given way.
    void AskThen(void (GamePanel::*leave)());
};

}  // namespace pellorin
