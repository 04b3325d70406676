/*
 * Polls the save store's failure report from Update, retries the unsaved keys on a timer and, at
 * the first failure seen, logs it and opens a text dialog. It does nothing until the world has
 * services with an open store, or while the report is empty.
 */
#include "game/ui/SaveFailureNotice.h"

#include "engine/core/World.h"
#include "engine/ui/Translation.h"
#include "game/data/Debugger.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/ui/UIManager.h"

namespace pellorin {

std::string SaveFailureNotice::Message(engine::PrefsFault fault) {
    // The literals are only marked here; Tr translates the chosen one in the return line. This
    // default also serves Other.
    const char* why = N_("存档出错");
    switch (fault) {
        case engine::PrefsFault::ReadOnly:
            why = N_("存档文件是只读的");
            break;
        case engine::PrefsFault::DiskFull:
            why = N_("磁盘已满");
            break;
        case engine::PrefsFault::DiskError:
            why = N_("读写存档时磁盘出错");
            break;
        case engine::PrefsFault::Other:
            break;
    }
    return debugger_detail::Format(engine::Tr(N_("进度无法保存：{0}。游戏会保留当前进度并继续尝试保存。")), {engine::Tr(why)});
}

void SaveFailureNotice::Update() {
    GameServices* services = GameServices::Find(GetWorld());
    if (!services || !services->Prefs().IsOpen()) return;
    PlayerPrefsGame& prefs = services->Prefs();
    const PlayerPrefsGame::SaveFailures report = prefs.SaveFailureReport();
    if (!report.Any()) return;
    if (!report.unsavedKeys.empty()) {
        // Unscaled time, so retries go on while game time is slowed or paused.
        sinceRetry_ += GetWorld().Time().unscaledDeltaTime;
        if (sinceRetry_ >= kRetrySeconds) {
            sinceRetry_ = 0.0f;
            prefs.RetryUnsavedSaves();
        }
    }
    // Comes after the retry block, since retries must go on once the player has been told.
    if (told_) return;
    told_ = true;
    const std::string text = Message(report.fault);
    Debugger::LogWarning("the player is told: " + text + " (" + report.lastError + ")");
    if (auto* ui = UIManager::Instance(GetWorld())) ui->ShowDialog_0Btn(text, {});
}

}  // namespace pellorin
