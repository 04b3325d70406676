#include "game/ui/TransitionPanel.h"

#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"
#include "game/data/Debugger.h"
#include "game/economy/GameServices.h"
#include "game/ui/UIManager.h"

namespace pellorin {

// Both callbacks stay set for later openings until replaced; an empty one is skipped.
void TransitionPanel::SetCallBack(TransitionOpenCallBack open, TransitionCloseCallBack close) {
    openCallBack = std::move(open);
    closeCallBack = std::move(close);
}

void TransitionPanel::InitPanel() {
    ImgTransition = GetChildComponentByName<engine::UiImage>("ImgTransition");
    if (!ImgTransition) Debugger::LogError("TransitionPanel: no image \"ImgTransition\" in the template");
}

// Without the image the alpha reads 0 and writes are ignored, yet the sequence still runs its
// timing and callbacks.
float TransitionPanel::CurtainAlpha() const {
    return ImgTransition ? ImgTransition->Alpha() : 0.0f;
}

void TransitionPanel::SetCurtainAlpha(float a) {
    if (ImgTransition) ImgTransition->SetAlpha(a);
}

void TransitionPanel::Open() {
    BasePanel::Open();
    // Opened again mid-way: one curtain, one run of the callbacks.
    sequence_.Kill();
    SetCurtainAlpha(0.0f);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    auto get = [this] { return CurtainAlpha(); };
    auto set = [this](float a) { SetCurtainAlpha(a); };
    // With less motion asked for, the curtain eases in and out instead of cutting in at full speed.
    const engine::Ease fade = GameServices::MotionReduced(GetWorld()) ? engine::Ease::InOutSine : engine::Ease::Linear;
    sequence_ =
        tweens.NewSequence(this)
            .Append(tweens.TweenFade(this, get, set, 1.0f, kFadeInSeconds).SetEase(fade))
            .AppendInterval(kHoldSeconds)
            .AppendCallback([this] { OnOpen(); })
            .Append(tweens.TweenFade(this, get, set, 0.0f, kFadeOutSeconds).SetEase(fade))
            .AppendCallback([this] { OnClose(); })
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TimeKind::Real);
}

// Runs before the fade-out starts, so panels swapped by the callback change out of sight.
void TransitionPanel::OnOpen() {
    // A copy: the callback may hand the curtain new callbacks.
    if (TransitionOpenCallBack cb = openCallBack) cb();
    // In front of whatever the callback opened.
    UIManager::Instance(GetWorld())->PanelInfront<TransitionPanel>();
}

// The callback runs while the panel is still open; closing comes last.
void TransitionPanel::OnClose() {
    if (TransitionCloseCallBack cb = closeCallBack) cb();
    UIManager::Instance(GetWorld())->ClosePanel<TransitionPanel>();
}

}  // namespace pellorin
