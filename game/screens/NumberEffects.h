#pragma once
// The combo and perfect pop-ups: a two-digit number that pops in, pulses at every new number and, after
// the delay the HUD asks for, shrinks, fades and destroys itself.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/screens/hud/GamePanel.h"

namespace engine {
class CanvasGroup;
class ComponentRegistry;
class UiImage;
}  // namespace engine

namespace pellorin {

class TimerObj;

class NumberEffect : public NumberVFX {
  public:
    // The largest number two digits show; larger counts show it.
    static constexpr int32_t kMaxShown = 99;

    engine::Ref<engine::UiImage> imgNum01;  // tens
    engine::Ref<engine::UiImage> imgNum02;  // units
    int32_t combo = 0;
    engine::Ref<engine::SceneObject> numRoot;
    // The digit sprites "num-0" … "num-9" of the atlas folder ("" where the atlas has none).
    std::array<std::string, 10> atlas;
    float startScale = 0.5f;
    float normalScale = 1.0f;
    float scaleDuration = 0.2f;
    float numStartScale = 1.4f;
    float numScaleDuration = 0.2f;
    float closeDuration = 0.2f;
    engine::Ref<TimerObj> closeTimer;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void VFXPlayTween();
    void SetCombo(int32_t value) override;
    // The sprite of digit `num`; "" for a digit the atlas lacks.
    std::string GetNumImage(int num) const;
    void ComboPlayTween();
    void CloseDelay(float delay, std::function<void()> delayHandler) override;
    void CloseTween();
    bool IsClosing() const { return closing_; }

  private:
    engine::CanvasGroup* Group();
    static void ShowDigit(engine::UiImage* image, const std::string& sprite);

    std::function<void()> delayHandler_;
    bool closing_ = false;
    engine::Tween scaleTween_;
    engine::Tween alphaTween_;
    engine::Tween numTween_;
};

// The running combo.
class ComboVFX : public NumberEffect {};
// The enemies a perfect swipe burned.
class PerfectVFX : public NumberEffect {};

// Registers "ComboVFX" and "PerfectVFX" (fields: atlas, the folder of the digit sprites, and the
// scales and durations).
void RegisterNumberEffects(engine::ComponentRegistry& registry);

}  // namespace pellorin
