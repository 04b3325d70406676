#pragma once
// The opening story, played once on the very first run: four pictures with a caption each slide in
// one after another and are held for 5 seconds; a tap skips ahead. At its end the story marks itself
// as seen in the preferences store, fades away and closes.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class StoryPanel : public BasePanel {
  public:
    static constexpr int kPictures = 4;
    static constexpr float kMoveSeconds = 1.0f;
    static constexpr float kHoldSeconds = 5.0f;
    // Taps in the first second after the start do nothing.
    static constexpr float kTapDelaySeconds = 1.0f;

    // The pictures (imgMovie1 … imgMovie4) and their captions (TxtContent1 … TxtContent4), template
    // references; all of them start off screen and transparent.
    std::array<engine::Ref<engine::UiImage>, kPictures> imgMovie;
    std::array<engine::Ref<engine::UiText>, kPictures> TxtContent;
    // Horizontal distance, in local units, at which a picture or caption lies off screen.
    float xpos = 1069.0f;
    // The nine steps of the story, in order; built once before the first frame.
    std::vector<engine::Sequence> seqs;
    // The step now running.
    engine::Sequence curSeq;

    // Builds the story and, a second later, lets taps on "BtnBG" skip ahead.
    void Start() override;

    // Builds the nine steps (all paused) and plays the first.
    void PlayStory1();
    // Completes the running step at once, with its callbacks, so that the next one starts.
    void PlayNext();

  private:
    // Step `index` ended: the next one becomes the running step.
    void PlayStep(size_t index);
};

}  // namespace pellorin
