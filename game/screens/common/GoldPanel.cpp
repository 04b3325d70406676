/*
 * Shows the player's gold and follows it while the panel is open. Open subscribes RefreshPanel to
 * the gold store's change event, and Close and OnDestroy remove it again. RefreshPanel either sets
 * the text at once or starts a tween that writes through Show. The field gold holds the number on
 * screen, not the player's balance, so a count starts from what is displayed.
 */
#include "game/screens/common/GoldPanel.h"

#include <cmath>
#include <utility>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/ScreenCommon.h"

namespace pellorin {

void GoldPanel::InitPanel() {
    TxtGold = GetChildComponentByName<engine::UiText>("TxtGold");
    TxtOfflineMultiplier = GetChildComponentByName<engine::UiText>("TxtOfflineMultiplier");
    GoldRoot = GetChildComponentByName<engine::RectTransform>("GoldRoot");
    BtnPlate = GetChildComponentByName<engine::Button>("GoldRoot");
    if (BtnPlate)
        BtnPlate->onClick.Add(engine::Event<>::Handler([this] {
            if (plateAction_) plateAction_();
        }));
    SetPlateAction(nullptr);
}

void GoldPanel::SetPlateAction(std::function<void()> action) {
    plateAction_ = std::move(action);
    if (BtnPlate) BtnPlate->SetInteractable(bool(plateAction_));
}

void GoldPanel::Open() {
    BasePanel::Open();
    Listen(true);
}

void GoldPanel::Close() {
    BasePanel::Close();
    Listen(false);
}

void GoldPanel::OnDestroy() {
    Listen(false);
    BasePanel::OnDestroy();
}

void GoldPanel::Listen(bool on) {
    // Makes repeated calls harmless: a second Open adds no second handler, and OnDestroy after
    // Close has nothing left to remove.
    if (on == listening_) return;
    GameServices* game = GameServices::Find(GetWorld());
    if (!game) return;
    listening_ = on;
    const engine::Event<>::Handler handler{this, &GoldPanel::RefreshPanel};
    if (on)
        game->GetGoldStore().OnGoldChanged.Add(handler);
    else
        game->GetGoldStore().OnGoldChanged.Remove(handler);
}

void GoldPanel::Show(float value) {
    gold = std::trunc(value);
    if (TxtGold) TxtGold->SetText(ProjectHelper::ShowNumber(gold, true));
}

void GoldPanel::RefreshPanel() {
    const float target = GameServices::Of(GetWorld()).Profile().Gold();
    // A count still running is stopped first, so two tweens do not write the text at the same
    // time.
    count_.Kill();
    // The target is compared without its fraction: with 120 shown, 120.7 is set directly, while
    // 150 counts up from 120.
    if (!shownOnce_ || std::trunc(target) == gold) {
        shownOnce_ = true;
        Show(target);
        return;
    }
    count_ = engine::TweenSystem::Of(GetWorld())
                 .TweenFloat(
                     this, [this] { return gold; }, [this](float v) { Show(v); }, target, kCountSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetUpdate(engine::TimeKind::Real);
}

void GoldPanel::AdapTiveTop() {
    if (!GoldRoot) return;
    GoldRoot->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    GoldRoot->SetAnchoredPosition(TopPos);
}

void GoldPanel::AdapTiveRight() {
    if (!GoldRoot) return;
    GoldRoot->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    GoldRoot->SetAnchoredPosition(RightPos);
}

}  // namespace pellorin
