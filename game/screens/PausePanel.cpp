/*
 * Connects the three pause menu buttons to the level on screen. Resume acts at once, while restart
 * and home first ask a two-button question and act only from its callback. The level's panel is
 * looked up anew at each tap and not kept as a member.
 */
#include "game/screens/PausePanel.h"

#include "engine/core/Object.h"
#include "game/data/Debuger.h"
#include "game/screens/GamePanel.h"
#include "game/screens/ScreenCommon.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void PausePanel::InitPanel() {
    AddBtnBtnEvent("BtnResume", [this] { BtnResumeOnClick(); });
    AddBtnBtnEvent("BtnRestart", [this] { BtnRestartOnClick(); });
    AddBtnBtnEvent("BtnHome", [this] { BtnHomeOnClick(); });
}

// Null unless "GamePanel" is in the shown set, so each caller tests the result.
GamePanel* PausePanel::Hud() {
    UIManager& ui = screens::Ui(GetWorld());
    if (!ui.IsShown("GamePanel")) return nullptr;
    return ui.GetShowedPanel<GamePanel>();
}

void PausePanel::BtnResumeOnClick() {
    screens::PlayClose(GetWorld());
    if (GamePanel* hud = Hud()) {
        hud->ResumeLevel();
    } else {
        // Nothing to go back to: the menu simply goes.
        Debuger::LogWarning("PausePanel: no level on screen to resume");
        screens::Ui(GetWorld()).ClosePanel(panelName);
    }
}

void PausePanel::BtnRestartOnClick() {
    screens::PlayClick(GetWorld());
    // Held as a Ref because the answer comes later, when the panel may be gone; the callback tests
    // it again.
    engine::Ref<GamePanel> hud(Hud());
    if (!hud) return;
    screens::Ui(GetWorld()).ShowDialog_2Btn(
        kAbandonQuestion,
        [hud] {
            if (GamePanel* p = hud.Get()) p->RestartLevel();
        },
        {});
}

void PausePanel::BtnHomeOnClick() {
    screens::PlayClick(GetWorld());
    engine::Ref<GamePanel> hud(Hud());
    if (!hud) return;
    screens::Ui(GetWorld()).ShowDialog_2Btn(
        kAbandonQuestion,
        [hud] {
            if (GamePanel* p = hud.Get()) p->AbandonToMain();
        },
        {});
}

}  // namespace pellorin
