#pragma once
// A text of the UI: UTF-8, laid out in its rectangle (wrapping, best size, nine alignments), drawn with
// the system CJK font through SDL2_ttf, optionally with an outline and a shadow. Texts are translated
// as they are set.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/UiImage.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class UiText : public UiGraphic {
  public:
    UiText() { SetRaycastTarget(true); }

    // The text as shown: what was set, translated into the current language (see Translation.h).
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    int FontSize() const { return settings_.fontSize; }
    void SetFontSize(int size) { AssignLayoutField(settings_.fontSize, size < 1 ? 1 : size); }
    FontStyle Style() const { return settings_.style; }
    void SetStyle(FontStyle s) { AssignLayoutField(settings_.style, s); }
    bool Wrap() const { return settings_.wrap; }
    void SetWrap(bool w) { AssignLayoutField(settings_.wrap, w); }
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s) { AssignLayoutField(settings_.lineSpacing, s); }
    bool BestFit() const { return settings_.bestFit; }
    void SetBestFit(bool b) { AssignLayoutField(settings_.bestFit, b); }
    int MinSize() const { return settings_.minSize; }
    int MaxSize() const { return settings_.maxSize; }
    void SetBestFitRange(int minSize, int maxSize);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }

    // Outline around the glyphs, `outlineWidth` reference units wide (0: none).
    Color OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(Color c, float width) {
        outlineColor_ = c;
        outlineWidth_ = width < 0 ? 0 : width;
    }
    // A copy drawn behind, offset by `shadowOffset` reference units (x right, y up); (0, 0): none.
    Color ShadowColor() const { return shadowColor_; }
    Vec2 ShadowOffset() const { return shadowOffset_; }
    void SetShadow(Color c, Vec2 offset) {
        shadowColor_ = c;
        shadowOffset_ = offset;
    }

    const TextSettings& Settings() const { return settings_; }

    // Width of the widest line (broken only at '\n') at the font size, in reference units.
    float PreferredWidth() const;
    // Height of the text wrapped at the rectangle's current width, at the font size.
    float PreferredHeight() const;
    // The layout for the current rectangle (what is drawn).
    const TextLayout& CurrentLayout() const;

    void DrawUi(UiDrawArgs& args) override;

    // Template fields: text, fontSize, fontStyle, wrap, lineSpacing, bestFit, minSize, maxSize,
    // alignment, color, raycastTarget, outlineColor, outlineWidth, shadowColor, shadowOffset.
    static void ReadFields(UiText& t, const JsonReader& r, const TemplateContext& ctx);

  private:
    const TextLayout& LayoutFor(Vec2 box) const;

    std::string text_;
    TextSettings settings_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0.0f;
    Color shadowColor_{0, 0, 0, 0.5f};
    Vec2 shadowOffset_;

    // The last layout and what it was made from.
    struct Cached {
        std::string text;
        TextSettings settings;
        Vec2 box;
        TextLayout layout;
    };
    mutable std::optional<Cached> cache_;
    // Preferred sizes are asked every frame by fitters: keep the last answers.
    struct Preferred {
        std::string text;
        TextSettings settings;
        float width = -1.0f;  // the wrapping width the height was found for
        float value = 0.0f;
    };
    mutable std::optional<Preferred> preferredWidth_;
    mutable std::optional<Preferred> preferredHeight_;
};

}  // namespace engine
