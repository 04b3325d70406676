#pragma once
// What a refused tap tells the player: a locked thing or a price the player cannot pay shakes the
// tapped button and a speech bubble above it says why ("第3关解锁", "还差 120 金币"). One bubble speaks
// at a time, the screens' own bubbles included: a new one replaces the one showing, and every bubble
// goes after kSeconds.
//
//   TapFeedback::Of(world).Refuse(&button->Owner(), "第3关解锁");
//   TapFeedback::Of(world).Say(DialogBoxMap.Get(), "敬请期待");   // a screen's own bubble
//
// The shared bubble lives on a canvas of its own above every screen (below the advert player); it lets
// touches through, so it never hides the button under it.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace pellorin {

class DialogBox;

class TapFeedback : public engine::Component {
  public:
    static constexpr float kSeconds = 2.0f;
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeStrength = 22.0f;
    static constexpr int kShakeVibrato = 24;
    static constexpr const char* kRootName = "TapFeedback";
    static constexpr const char* kBubbleName = "FeedbackBubble";
    static constexpr const char* kTextName = "TxtFeedback";
    static constexpr const char* kBubblePrefab = "templates/ui/DialogBox.json";
    // Over every screen and the curtain, under the advert player.
    static constexpr int kSortingOrder = 20000;

    // The world's helper, created at first use.
    static TapFeedback& Of(engine::World& world);
    // The world's helper when one was created.
    static TapFeedback* Find(engine::World& world);

    // Shakes `button` and says `why` in the shared bubble above it.
    void Refuse(engine::SceneObject* button, const std::string& why);
    // The shake alone (sideways, like a head saying no); a button already shaking is left to finish.
    void Shake(engine::SceneObject* target);
    // Says `text` in the shared bubble above `target` (the canvas centre without one).
    void Speak(engine::SceneObject* target, const std::string& text);
    // Says `text` in a screen's own bubble; every other bubble showing shrinks away.
    void Say(DialogBox* bubble, const std::string& text);

    // The bubble speaking now (nullptr once it has gone), and the shared one (nullptr before first use).
    DialogBox* Speaking() const;
    DialogBox* SharedBubble() const { return shared_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // Puts the shared bubble away once it has shrunk, so nothing finds its old words.
    void Update() override;

  private:
    DialogBox* EnsureBubble();
    void PlaceAbove(engine::SceneObject* target);
    engine::Ref<DialogBox> shared_;
    engine::Ref<DialogBox> current_;
    bool bubbleFailed_ = false;
};

}  // namespace pellorin
