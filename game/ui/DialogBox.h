#pragma once
// Speech bubbles and the texts of the background chatter.
//
// A DialogBox pops up with a text for a while and shrinks away again (also when tapped); while it is
// showing, another Show is ignored, so chatter lines never overlap; Replace speaks over it. DialogText holds the chatter
// lines of the farm and main screens. ILocalization only marks texts for a translation the game does
// not do.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "game/data/StringListObj.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class DialogBox : public engine::Component {
  public:
    static constexpr float kScaleSeconds = 0.2f;
    static constexpr float kSingleLineExtra = 15.0f;

    // Template references and values.
    engine::Ref<engine::UiText> TxtContent;  // has a ContentSizeFitter
    engine::Ref<engine::UiImage> ImgBG;
    float paddingX = 0.0f;
    float paddingY = 0.0f;
    float fontCountMin = 0.0f;   // not used by the game
    float fontCountMax = 10.0f;  // the widest line, in font sizes

    // True from Show until the closing animation has ended.
    bool isShow() const { return isShow_; }
    engine::Sequence curSequence;

    // Pops the bubble up with `content` for `duration` seconds; nothing while it is showing.
    void Show(const std::string& content, float duration);
    // Pops the bubble up afresh with `content`, also while it is showing (the old words go).
    void Replace(const std::string& content, float duration);
    // Shrinks it away now.
    void Close();
    // Sets the text and sizes its box: one line up to fontCountMax font sizes, wrapped beyond.
    void SetContent(const std::string& content);

    void Start() override;
    void Update() override;

  private:
    void FitBackground();
    bool isShow_ = false;
    engine::Tween closeTween_;
};

// The speech-bubble texts; the world's one registers itself when created.
class DialogText : public engine::Component {
  public:
    // The world's texts; nullptr when none were created.
    static DialogText* Of(engine::World& world);

    std::vector<std::string> truck;
    std::vector<std::string> character;
    std::vector<StringListObj> chicken;  // one per farm animal id
    std::vector<std::string> billboard;  // not read by the game
    std::vector<std::string> shop;       // not read by the game

    void Awake() override;
};

class ILocalization : public engine::Component {};

}  // namespace pellorin
