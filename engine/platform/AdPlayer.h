#pragma once
// The full-screen player of rewarded ads: our house advert for the game itself (the farm animals
// bouncing over a sunburst, the title ribbon, the "广告" label, a countdown ring and, once the advert
// has played to its end, a close button named "AdCloseButton"). It is the SDK stand-in's presenter and
// the pump of its UI thread, and it is drawn and clicked through the world's UI system, on a canvas above
// every other one, whose backdrop takes every touch while it is open.
//
//   auto* player = InstallRewardedVideo(world, rv::Mode::Normal, settings, /*headless=*/false);
//
// The countdown runs on real time (1/60 s a frame on the manual clock), so in headless runs an advert
// lasts its length in frames; there nobody can press close, so the player closes itself at the end.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "engine/ui/Translation.h"

namespace engine {

class Button;
class CanvasGroup;
class RectTransform;
class UiImage;
class UiText;

struct AdPlayerOptions {
    // Close by itself when the advert has played to its end (headless runs).
    bool autoClose = false;
};

class AdPlayer : public Subsystem, public rv::AdPresenter {
  public:
    static constexpr const char* kRootName = "AdPlayer";
    static constexpr const char* kCloseButtonName = "AdCloseButton";
    static constexpr const char* kActionButtonName = "AdActionButton";
    static constexpr const char* kCountdownName = "AdCountdownText";
    static constexpr const char* kHintName = "AdHint";
    // The hint after a tap on "立即试玩" while the advert still plays.
    static constexpr const char* kAlreadyPlaying = N_("你已经在玩啦！看完视频即可领取奖励");
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    explicit AdPlayer(AdPlayerOptions options = {});
    ~AdPlayer() override;
    AdPlayer(const AdPlayer&) = delete;
    AdPlayer& operator=(const AdPlayer&) = delete;

    // Becomes the SDK's presenter (the player attached last wins) / stops being it.
    void Attach();
    void Detach();

    // Opens the player for a shown ad (main thread; the SDK calls it from the show step).
    void Present(std::shared_ptr<rv::AdSession> session) override;

    bool IsPlaying() const { return session_ != nullptr; }
    // Seconds left before the reward is verified (0 once it is, or when nothing plays).
    float RemainingSeconds() const { return remaining_; }
    bool CloseButtonShown() const;
    // The player's canvas object while it is open.
    SceneObject* Root() const { return root_.Get(); }
    // Shuts the player now, as its close button does; before the end no reward is given.
    void Close();

    // Runs the UI thread's tasks: the show step of a requested ad.
    void OnInputPhase() override;
    // The countdown and the advert's animation.
    void OnTimerPhase() override;

  private:
    void Build();
    void Animate(float dt);
    void Finish();

    struct Animal {
        Ref<SceneObject> object;
        Vec2 base;
        float phase = 0.0f;
        float speed = 1.0f;
    };

    AdPlayerOptions options_;
    bool attached_ = false;
    std::shared_ptr<rv::AdSession> session_;
    float remaining_ = 0.0f;
    float elapsed_ = 0.0f;
    float sinceFinish_ = -1.0f;  // < 0 until the advert has played to its end
    int shownSecond_ = -1;

    Ref<SceneObject> root_;
    Ref<CanvasGroup> group_;
    Ref<SceneObject> rays_;
    Ref<SceneObject> title_;
    Ref<SceneObject> countdown_;
    Ref<UiImage> ring_;
    Ref<UiText> countdownText_;
    Ref<SceneObject> close_;
    Ref<UiText> hint_;
    Ref<SceneObject> action_;
    std::vector<Animal> animals_;
};

// What the app does at start-up: sets the SDK's behaviour (the --ads mode and the stand-in settings of
// settings/ads.json) and adds the player to the world, attached. Headless runs answer loads at once and
// close the advert by itself when it ends. Add it after the UI system.
AdPlayer* InstallRewardedVideo(World& world, rv::Mode mode, rv::StandInSettings settings, bool headless);

}  // namespace engine
