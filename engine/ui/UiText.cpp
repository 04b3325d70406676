/*
 * Keeps a translated string with its settings, lays it out on demand and draws it line by line as
 * textured quads. Layouts and preferred sizes are cached next to the inputs they came from and
 * recomputed when one differs, so setters need not clear them. Drawing takes the layout for the
 * node's rectangle, asks UiSystem for white textures at on-screen pixel size, and maps them back
 * into local units for the transform.
 */
#include "engine/ui/UiText.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Compares the translated string, not the one passed in, so setting the same shown text every
// frame triggers no layout.
void UiText::SetText(std::string_view text) {
    std::string shown = Tr(text);
    if (shown == text_) return;
    text_ = std::move(shown);
    NoteUiLayoutChange();
}

// Out-of-range values are corrected here, whereas ReadFields reports them: (0, -5) becomes 1 to 1,
// and (20, 12) becomes 20 to 20.
void UiText::SetBestFitRange(int minSize, int maxSize) {
    settings_.minSize = std::max(1, minSize);
    settings_.maxSize = std::max(settings_.minSize, maxSize);
    NoteUiLayoutChange();
}

// The reference points into cache_, so it holds only until a call with other inputs replaces the
// entry.
const TextLayout& UiText::LayoutFor(Vec2 box) const {
    // The player's text size is the world's.
    TextSettings settings = settings_;
    if (const UiSystem* ui = UiSystem::Of(GetWorld())) settings.scale = ui->TextScale();
    // The settings compared here include the world's scale, so a new text size misses the cache by
    // itself.
    if (!cache_ || cache_->text != text_ || !(cache_->settings == settings) || cache_->box != box) {
        cache_ = Cached{text_, settings, box, LayoutText(text_, settings, box)};
    }
    return cache_->layout;
}

const TextLayout& UiText::CurrentLayout() const {
    RectTransform* rt = Rect();
    // Without a rectangle the box is so large that it hardly limits the text.
    Vec2 box = rt ? rt->Size() : Vec2{1e6f, 1e6f};
    return LayoutFor(box);
}

float UiText::PreferredWidth() const {
    if (preferredWidth_ && preferredWidth_->text == text_ && preferredWidth_->settings == settings_)
        return preferredWidth_->value;
    TextSettings s = settings_;
    // Best fit and wrapping would make the result depend on a box, while this is the width of the
    // text unconstrained at its set font size.
    s.bestFit = false;
    s.wrap = false;
    float w = LayoutTextAtSize(text_, s.fontSize, s, 0.0f).width;
    preferredWidth_ = Preferred{text_, settings_, 0.0f, w};
    return w;
}

float UiText::PreferredHeight() const {
    RectTransform* rt = Rect();
    float width = rt ? rt->Size().x : 0.0f;
    // The width is part of the key because wrapping, and with it the height, depends on it.
    if (preferredHeight_ && preferredHeight_->text == text_ && preferredHeight_->settings == settings_ &&
        preferredHeight_->width == width)
        return preferredHeight_->value;
    TextSettings s = settings_;
    s.bestFit = false;
    float h = LayoutTextAtSize(text_, s.fontSize, s, width).height;
    preferredHeight_ = Preferred{text_, settings_, width, h};
    return h;
}

void UiText::DrawUi(UiDrawArgs& args) {
    if (text_.empty()) return;
    const UiNode& n = args.node;
    Color color = DrawColor();
    color.a *= n.alpha;
    if (ColorByte(color.a) == 0) return;
    const TextLayout& layout = LayoutFor(n.rectSize);
    if (layout.lines.empty()) return;
    const Affine2& m = n.toViewport;
    // The scales turn local units into pixels. At sy = 1.5 a font size of 20 is rasterised at 30
    // pixels.
    float sx = m.ScaleX(), sy = m.ScaleY();
    // Glyphs are rasterised at the size they cover on screen, so they stay sharp at any window size.
    int px = int(std::lround(float(layout.fontSize) * sy));
    if (px < 1 || !(sx > 0.0f)) return;
    // A thin outline on a small window would round to 0 and vanish, so any width above 0 gets at
    // least one pixel.
    int outlinePx = outlineWidth_ > 0.0f ? std::max(1, int(std::lround(outlineWidth_ * sy))) : 0;

    // The anchors run row by row, three to a row: MiddleRight is 5, so col = 2 and row = 1.
    int col = int(alignment_) % 3, row = int(alignment_) / 3;
    Vec2 lo = n.rectMin, hi = n.RectMax();
    // Local y points up and the text hangs down from top. A block 40 high centred in a box from 0
    // to 100 starts at 50 + 20 = 70 and ends at 30.
    float top = row == 0   ? hi.y
                : row == 1 ? (lo.y + hi.y) * 0.5f + layout.height * 0.5f
                           : lo.y + layout.height;
    SDL_Renderer* renderer = args.context.Renderer();

    // All four corners go through the transform, so the text turns with its node.
    auto quad = [&](float x, float yTop, float w, float h) {
        return ScreenQuad{m.Apply({x, yTop}), m.Apply({x + w, yTop}), m.Apply({x + w, yTop - h}),
                          m.Apply({x, yTop - h})};
    };
    Color shadow = shadowColor_, outline = outlineColor_;
    // Fading the text fades its outline and shadow with it.
    shadow.a *= color.a;
    outline.a *= color.a;
    // A shadow without an offset would lie hidden behind the text, so it is not drawn.
    bool withShadow = (shadowOffset_.x != 0.0f || shadowOffset_.y != 0.0f) && ColorByte(shadow.a) > 0;

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Skipped lines still take up their height, because yTop is computed from the index.
        if (line.text.empty()) continue;
        TextTexture t = args.ui.GetTextTexture(renderer, line.text, px, settings_.style, 0);
        if (!t.texture) continue;
        // Dividing by the scales undoes them in the transform, so a texture pixel covers about a
        // screen pixel: 90 pixels at sx = 1.5 are 60 units.
        float w = float(t.width) / sx, h = float(t.height) / sy;
        float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x) * 0.5f - w * 0.5f : hi.x - w;
        float yTop = top - float(i) * layout.lineAdvance;
        if (withShadow) {
            TextTexture base = t;
            // With an outline the shadow is cast by the outlined shape, not by the bare glyphs.
            if (outlinePx > 0)
                base = args.ui.GetTextTexture(renderer, line.text, px, settings_.style, outlinePx);
            float o = outlinePx > 0 ? float(outlinePx) : 0.0f;
            if (base.texture)
                args.context.DrawTexturedQuad(
                    base.texture,
                    quad(x - o / sx + shadowOffset_.x, yTop + o / sy + shadowOffset_.y,
                         float(base.width) / sx, float(base.height) / sy),
                    shadow);
        }
        // The outlined texture is larger by outlinePx on each side, so its corner moves up and
        // left by that much to keep the glyphs aligned. It is drawn before the text, which then
        // covers its middle.
        if (outlinePx > 0 && ColorByte(outline.a) > 0) {
            TextTexture o = args.ui.GetTextTexture(renderer, line.text, px, settings_.style, outlinePx);
            if (o.texture)
                args.context.DrawTexturedQuad(o.texture,
                                              quad(x - float(outlinePx) / sx, yTop + float(outlinePx) / sy,
                                                   float(o.width) / sx, float(o.height) / sy),
                                              outline);
        }
        args.context.DrawTexturedQuad(t.texture, quad(x, yTop, w, h), color);
    }
}

// Each field defaults to its current value, so a template changes only what it names.
void UiText::ReadFields(UiText& t, const JsonReader& r, const TemplateContext&) {
    ReadGraphicFields(t, r);
    t.text_ = Tr(r.String("text", t.text_));
    int size = r.Int("fontSize", t.settings_.fontSize);
    if (size < 1 || size > 512) r.Fail("fontSize", "expected a size from 1 to 512");
    t.settings_.fontSize = size;
    t.settings_.style = FontStyle(
        ReadEnum(r, "fontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"}, int(t.settings_.style)));
    t.settings_.wrap = r.Bool("wrap", t.settings_.wrap);
    float spacing = r.Float("lineSpacing", t.settings_.lineSpacing);
    // Written as a negated comparison so that NaN fails as well; infinity needs the second test.
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) r.Fail("lineSpacing", "expected a number above 0");
    t.settings_.lineSpacing = spacing;
    t.settings_.bestFit = r.Bool("bestFit", t.settings_.bestFit);
    // Both limits are read before either is checked, so a minSize given alone is held against the
    // current maxSize.
    int lo = r.Int("minSize", t.settings_.minSize), hi = r.Int("maxSize", t.settings_.maxSize);
    if (lo < 1 || lo > 512) r.Fail("minSize", "expected a size from 1 to 512");
    if (hi < lo || hi > 512) r.Fail("maxSize", "expected a size from minSize to 512");
    t.settings_.minSize = lo;
    t.settings_.maxSize = hi;
    t.alignment_ =
        TextAnchor(ReadEnum(r, "alignment",
                            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                             "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                            int(t.alignment_)));
    t.outlineColor_ = r.ReadColor("outlineColor", t.outlineColor_);
    float ow = r.Float("outlineWidth", t.outlineWidth_);
    if (!(ow >= 0.0f) || ow > 64.0f) r.Fail("outlineWidth", "expected a width from 0 to 64");
    t.outlineWidth_ = ow;
    t.shadowColor_ = r.ReadColor("shadowColor", t.shadowColor_);
    t.shadowOffset_ = r.ReadVec2("shadowOffset", t.shadowOffset_);
}

}  // namespace engine
