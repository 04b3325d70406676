#pragma once
// The full-screen curtain between screens: it fades in, lets the caller swap screens while the screen
// is covered, fades out, lets the caller go on, and closes itself. Real time, so a paused or slowed
// game does not hold it up.
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiImage;
}

namespace pellorin {

using TransitionOpenCallBack = std::function<void()>;
using TransitionCloseCallBack = std::function<void()>;

class TransitionPanel : public BasePanel {
  public:
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kHoldSeconds = 0.1f;
    static constexpr float kFadeOutSeconds = 0.3f;

    engine::Ref<engine::UiImage> ImgTransition;
    TransitionOpenCallBack openCallBack;
    TransitionCloseCallBack closeCallBack;

    // Called right after OpenPanel<TransitionPanel>(); either may be empty. Read when each step is
    // reached, and kept for later transitions.
    void SetCallBack(TransitionOpenCallBack open, TransitionCloseCallBack close);

    void InitPanel() override;
    void Open() override;

    // Whether a transition is under way.
    bool IsRunning() const { return sequence_.IsActive(); }

  private:
    void OnOpen();
    void OnClose();
    float CurtainAlpha() const;
    void SetCurtainAlpha(float a);

    engine::Sequence sequence_;
};

}  // namespace pellorin
