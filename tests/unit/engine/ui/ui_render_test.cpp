// Fill geometry, and what the UI draws in a headless frame: images, sliced frames, filled rings,
// canvas-group alpha, clipping and Chinese text.
#include <SDL2/SDL_ttf.h>

#include "tests/unit/engine/ui/UiTestSupport.h"
#include "engine/render/RenderSystem.h"

namespace ui_test {
namespace {

// ---- fill polygons ----

struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    // What the number means depends on the method: for Horizontal 0 is the left and 1 the right,
    // while for Radial360 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    // Expected area within the unit square, so a fill of 0.3 should cover 0.3.
    float area;
};

TEST(UiFill, PolygonsCoverTheFilledShareOfTheSquare) {
    using M = UiImage::FillMethod;
    // The radial amounts sit where a sweep by angle and a share of the area agree by symmetry. An
    // eighth from the top is the triangle (0.5, 0.5), (0.5, 1), (1, 1) with area 0.125, whereas a
    // sweep of 30 degrees would cover about 0.072 and not a twelfth.
    const FillCase cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.3f, 0.3f},
        {"horizontal from the right", M::Horizontal, 1, true, 0.7f, 0.7f},
        {"vertical", M::Vertical, 0, true, 0.5f, 0.5f},
        {"radial a quarter from the top", M::Radial360, 2, true, 0.25f, 0.25f},
        {"radial a quarter from the bottom, anticlockwise", M::Radial360, 0, false, 0.25f, 0.25f},
        {"radial half", M::Radial360, 1, true, 0.5f, 0.5f},
        {"radial three quarters", M::Radial360, 3, true, 0.75f, 0.75f},
        {"radial an eighth reaches the corner", M::Radial360, 2, true, 0.125f, 0.125f},
        {"radial full", M::Radial360, 2, true, 1.0f, 1.0f},
        {"radial 180 half", M::Radial180, 0, true, 0.5f, 0.5f},
        {"radial 180 full", M::Radial180, 0, true, 1.0f, 1.0f},
        {"radial 90 half", M::Radial90, 0, true, 0.5f, 0.5f},
        {"radial 90 full", M::Radial90, 2, false, 1.0f, 1.0f},
        {"empty", M::Radial360, 2, true, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = FillPolygon(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(PolygonArea(poly), c.area, 1e-4);
        // The area alone would not notice a polygon that bulges out on one side and falls short on
        // another, so every point must also stay in the unit square, give or take rounding.
        for (Vec2 p : poly) {
            EXPECT_GE(p.x, -1e-6f);
            EXPECT_LE(p.x, 1 + 1e-6f);
            EXPECT_GE(p.y, -1e-6f);
            EXPECT_LE(p.y, 1 + 1e-6f);
        }
    }
}

TEST(UiFill, ClockwiseQuarterFromTheTopCoversTheTopRight) {
    auto poly = FillPolygon(UiImage::FillMethod::Radial360, 2, true, 0.25f);
    // The fan from the centre: every point lies in the top-right quadrant.
    for (Vec2 p : poly) {
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        // In this unit square y grows upwards, so the top half is y above 0.5. In captured frames
        // y grows downwards, and the top has the smaller values.
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
    auto anti = FillPolygon(UiImage::FillMethod::Radial360, 2, false, 0.25f);
    for (Vec2 p : anti) EXPECT_LE(p.x, 0.5f + 1e-5f);
}

// ---- headless frames ----

class UiRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sprites are written before any test asks for them by their path under the asset
        // root.
        assets.Write("sprites/white.svg", SolidSvg("#ffffff"));
        // A frame: a 16-unit red border around a green centre, 64 × 64.
        assets.Write("sprites/frame.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">"
                     "<rect width=\"64\" height=\"64\" fill=\"#ff0000\"/>"
                     "<rect x=\"16\" y=\"16\" width=\"32\" height=\"32\" fill=\"#00ff00\"/></svg>");
        render = world.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
        RenderConfig cfg;
        cfg.backend = RenderBackend::Headless;
        // The pixel numbers in the tests follow from this size: the canvas centre is pixel (270,
        // 480) and one canvas unit covers half a pixel, so a centred 200-unit square spans
        // 220..320 across and 430..530 down.
        render->Init(cfg);  // 540 × 960
        ui = world.AddSubsystem<UiSystem>();
        ui->Attach();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // Creates an image under the given parent, or directly under the canvas when none is given.
    // Position and size are in canvas units, measured from the parent's centre: x = -300 with
    // width 100 is centred on pixel 270 - 150 = 120 and spans 95..145.
    UiImage* Image(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        auto* o = world.CreateObject(name, parent ? parent : canvas);
        auto* t = o->AddComponent<RectTransform>();
        t->SetSizeDelta(size);
        t->SetAnchoredPosition(pos);
        return o->AddComponent<UiImage>();
    }

    FrameImage Frame() {
        FrameImage img;
        auto err = render->Capture(img);
        // Capture returns an error text or nothing. A failure is recorded without stopping, since
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_FALSE(err.has_value()) << err.value_or("");
        return img;
    }

    // Counts the pixels whose channels add up to more than 1.5. White (3) counts, while pure red
    // (1) does not, so this suits white shapes only. The right and bottom edges are exclusive:
    // {70, 430, 400, 100} covers columns 70 to 469.
    static int Bright(const FrameImage& img, Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) {
                Color c = img.At(x, y);
                if (c.r + c.g + c.b > 1.5f) ++n;
            }
        return n;
    }

    // Declared before the world, so it is destroyed after it and the sprite files outlast the
    // systems that read them.
    TempDir assets;
    World world;
    RenderSystem* render = nullptr;
    UiSystem* ui = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(UiRender, ImagesDrawInTheirRectanglesWithColourAndGroupAlpha) {
    auto* flat = Image("Flat", {0, 0}, {200, 200});  // pixels 220..320, 430..530
    flat->SetColor(Color{1, 0, 0, 1});
    auto* sprite = Image("Sprite", {-300, 0}, {100, 100});  // pixels 95..145
    sprite->SetSprite("sprites/white.svg");
    FrameImage img = Frame();
    Color c = img.At(270, 480);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0, 0.02);
    EXPECT_NEAR(img.At(120, 480).g, 1, 0.02);
    EXPECT_NEAR(img.At(200, 480).r, 0, 0.02);  // between them: background

    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    img = Frame();
    // Full red at half alpha over a background without red gives 0.5; the background's red was
    // checked just above.
    EXPECT_NEAR(img.At(270, 480).r, 0.5, 0.03);
}

TEST_F(UiRender, SlicedFramesKeepTheirBordersAtAnySize) {
    auto* frame = Image("Frame", {0, 0}, {600, 200});  // pixels 120..420 × 430..530
    frame->SetSprite("sprites/frame.svg");
    frame->SetType(UiImage::Type::Sliced);
    frame->SetBorder({16, 16, 16, 16});  // 8 px on screen
    FrameImage img = Frame();
    // Border 8 px wide on every side, however wide the frame is.
    EXPECT_GT(img.At(123, 480).r, 0.9f);
    EXPECT_LT(img.At(123, 480).g, 0.1f);
    EXPECT_GT(img.At(132, 480).g, 0.9f);  // already inside
    EXPECT_GT(img.At(417, 480).r, 0.9f);
    EXPECT_GT(img.At(270, 433).r, 0.9f);
    EXPECT_GT(img.At(270, 445).g, 0.9f);
    EXPECT_GT(img.At(270, 480).g, 0.9f);
}

TEST_F(UiRender, RadialFillOfAQuarterCoversAQuarterOfThePixels) {
    auto* ring = Image("Ring", {0, 0}, {400, 400});  // 200 × 200 px at 170..370, 380..580
    ring->SetColor(Color::White());
    ring->SetType(UiImage::Type::Filled);
    ring->SetFillMethod(UiImage::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ring->SetFillAmount(0.25f);
    FrameImage img = Frame();
    int lit = Bright(img, {170, 380, 200, 200});
    // The ring's box holds 200 × 200 = 40000 pixels, so about 10000 should be lit; the tolerance
    // leaves 400 pixels for the edges.
    EXPECT_NEAR(lit / 40000.0, 0.25, 0.01);
    // Clockwise from the top: the top-right quadrant is lit, the top-left is not.
    EXPECT_GT(img.At(320, 430).r, 0.9f);
    EXPECT_LT(img.At(220, 430).r, 0.1f);

    ring->SetFillAmount(0.0f);
    // An amount of zero must draw nothing at all, not even a sliver along the starting edge.
    EXPECT_EQ(Bright(Frame(), {170, 380, 200, 200}), 0);
}

TEST_F(UiRender, RectMaskClipsItsChildren) {
    auto* maskObj = world.CreateObject("Mask", canvas);
    auto* mt = maskObj->AddComponent<RectTransform>();
    mt->SetSizeDelta({200, 200});  // pixels 220..320
    maskObj->AddComponent<RectMask2D>();
    // 800 units are 400 px, so unclipped the child would span 70..470. Pixel 330 lies inside the
    // child but beyond the mask's edge at 320.
    auto* big = Image("Big", {0, 0}, {800, 800}, maskObj);
    big->SetColor(Color::White());
    FrameImage img = Frame();
    EXPECT_GT(img.At(270, 480).r, 0.9f);
    EXPECT_LT(img.At(330, 480).r, 0.1f);
    // Raycast takes the same frame pixels and respects the mask too, so a hidden part of an image
    // cannot be hit.
    EXPECT_EQ(ui->Raycast({270, 480}), big);
    EXPECT_EQ(ui->Raycast({330, 480}), nullptr);
}

// The face is found and read beside the start; what the first text gets is the face fontconfig names,
// and a file that cannot be read leaves texts undrawn without stopping anything.
TEST(FontLibraryLoad, PrefetchedFaceIsTheSystemsAndAnUnreadableFileIsRefused) {
    // The system's choice is looked up directly here, to compare with what the library ends up
    // with after its prefetch.
    std::optional<FontFace> system = FindCjkFont(FontLibrary::kPreferredFamily);
    ASSERT_TRUE(system) << "no CJK font found";
    FontLibrary& fonts = FontLibrary::Instance();
    fonts.Prefetch();
    fonts.Prefetch();  // a second call starts nothing new
    // Asked straight after Prefetch, so the answer has to stand for the finished load and not for
    // one still under way.
    ASSERT_TRUE(fonts.Available());
    EXPECT_EQ(fonts.Face().file, system->file);
    EXPECT_TRUE(fonts.HasGlyph(0x5173));  // 关

    fonts.UseFontFile("/nonexistent/font.ttc");
    EXPECT_FALSE(fonts.Available());
    EXPECT_EQ(fonts.Get(16), nullptr);
    // The library is shared by the whole process, so the working face has to be put back or later
    // text tests would have no font. The index goes along with the path because a font collection
    // file can hold several faces.
    fonts.UseFontFile(system->file, system->index);
    EXPECT_TRUE(fonts.Available());
    EXPECT_NE(fonts.Get(16), nullptr);
}

TEST_F(UiRender, ChineseTextRendersWithTheSystemFont) {
    FontLibrary& fonts = FontLibrary::Instance();
    ASSERT_TRUE(fonts.Available()) << "no CJK font found";
    // A missing glyph is often drawn as an empty box, which would still count as lit pixels below,
    // so each character is checked for a real glyph first.
    for (uint32_t cp : DecodeUtf8("第1关使用测试配置")) EXPECT_TRUE(fonts.HasGlyph(cp)) << std::hex << cp;

    for (const char* s : {"第1关", "使用测试配置"}) {
        SCOPED_TRACE(s);
        // A fresh world for each text keeps the earlier text out of the pixel counts and out of
        // the texture count.
        World w;
        auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
        rs->Init(RenderConfig{});
        auto* u = w.AddSubsystem<UiSystem>();
        u->Attach();
        auto* c = w.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        auto* o = w.CreateObject("Txt", c);
        auto* t = o->AddComponent<RectTransform>();
        t->SetSizeDelta({800, 200});  // pixels 70..470 × 430..530
        auto* text = o->AddComponent<UiText>();
        text->SetText(s);
        text->SetFontSize(80);
        text->SetAlignment(TextAnchor::MiddleCenter);
        FrameImage img;
        ASSERT_FALSE(rs->Capture(img).has_value());
        int lit = Bright(img, {70, 430, 400, 100});
        EXPECT_GT(lit, 200);
        // Centred: about as much ink left of the middle as right of it, nothing outside the box.
        int left = Bright(img, {70, 430, 200, 100}), right = Bright(img, {270, 430, 200, 100});
        EXPECT_GT(left, lit / 4);
        EXPECT_GT(right, lit / 4);
        EXPECT_EQ(Bright(img, {0, 0, 540, 400}), 0);
        EXPECT_GE(u->CachedTextTextures(), 1u);
    }
}

TEST_F(UiRender, TextColourAndAlphaTintTheCachedTexture) {
    auto* o = world.CreateObject("Txt", canvas);
    o->AddComponent<RectTransform>()->SetSizeDelta({800, 200});
    auto* text = o->AddComponent<UiText>();
    text->SetText("第1关");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color{1, 0, 0, 1});
    FrameImage img = Frame();
    // Taken after the first frame, when the text has been drawn and its texture is in the cache.
    size_t textures = ui->CachedTextTextures();
    int red = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 70; x < 470; ++x)
            if (img.At(x, y).r > 0.8f && img.At(x, y).g < 0.2f) ++red;
    EXPECT_GT(red, 100);
    // A fade only changes the tint: no new texture.
    text->SetAlpha(0.5f);
    img = Frame();
    EXPECT_EQ(ui->CachedTextTextures(), textures);
}

TEST_F(UiRender, OutlineAndShadowDrawAroundAndBehindTheGlyphs) {
    auto* o = world.CreateObject("Txt", canvas);
    o->AddComponent<RectTransform>()->SetSizeDelta({800, 200});
    auto* text = o->AddComponent<UiText>();
    text->SetText("第1关");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // Black glyphs contribute no red, so each red pixel counted below comes from the outline or
    // the shadow.
    text->SetColor(Color::Black());
    auto redPixels = [&] {
        FrameImage img = Frame();
        int n = 0;
        // The area reaches 30 px past the text's box on every side, leaving room for an outline or
        // shadow that spills over.
        for (int y = 400; y < 560; ++y)
            for (int x = 40; x < 500; ++x)
                if (img.At(x, y).r > 0.6f && img.At(x, y).g < 0.3f) ++n;
        return n;
    };
    // The baseline: without it, red from some other source could make the later counts pass.
    EXPECT_EQ(redPixels(), 0);
    text->SetOutline(Color{1, 0, 0, 1}, 4);
    int outlined = redPixels();
    EXPECT_GT(outlined, 100);
    // The outline is made black and given no width, so the next count sees the shadow alone.
    text->SetOutline(Color::Black(), 0);
    text->SetShadow(Color{1, 0, 0, 1}, {6, -6});
    // The bar is lower than for the outline because the glyphs cover much of a shadow lying behind
    // them.
    EXPECT_GT(redPixels(), 50);
}

// ---- text layout ----

TEST(UiTextLayout, WrapsBetweenChineseCharactersAndAtSpaces) {
    TextSettings s;
    s.fontSize = 40;
    // A width of 0 means no limit, which makes this a plain measurement. Widths below are
    // multiples of measured ones, so the tests do not depend on which font is installed.
    float oneChar = LayoutTextAtSize("关", 40, s, 0).width;
    ASSERT_GT(oneChar, 10);
    // Room for about three characters a line.
    TextLayout l = LayoutTextAtSize("使用测试配置", 40, s, oneChar * 3.5f);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "使用测");
    EXPECT_EQ(l.lines[1].text, "试配置");

    float word =
        std::max(LayoutTextAtSize("alpha", 40, s, 0).width, LayoutTextAtSize("gamma", 40, s, 0).width);
    // The limit is 1.15 times the wider of the two measured words: enough for any single word
    // here, too little for two, so each word gets its own line.
    l = LayoutTextAtSize("alpha beta gamma", 40, s, word * 1.15f);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].text, "alpha");
    EXPECT_EQ(l.lines[2].text, "gamma");

    // Closing punctuation stays with the character before it.
    l = LayoutTextAtSize("测试，配置", 40, s, oneChar * 2.5f);
    // With room for two characters the comma would be the one to start a new line. Searching
    // backwards from position 0 finds it only at the very start, so 0 would mean a line begins
    // with it.
    for (auto& line : l.lines) EXPECT_NE(line.text.rfind("，", 0), 0u) << line.text;

    // Explicit breaks, and no wrapping when it is off.
    s.wrap = false;
    // The limit is narrower than the three words together, yet they stay on one line; only the
    // newline splits the text.
    l = LayoutTextAtSize("alpha beta gamma\n第1关", 40, s, word);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[1].text, "第1关");
    // The first line takes its full height and each further one adds the advance, so two lines
    // need one of each.
    EXPECT_NEAR(l.height, l.lineHeight + l.lineAdvance, 1e-3);
}

TEST(UiTextLayout, AParagraphNeverEndsOnALoneCharacter) {
    TextSettings s;
    s.fontSize = 40;
    float oneChar = LayoutTextAtSize("关", 40, s, 0).width;
    // Room for four characters: "推进车斗。" would leave "斗。" alone.
    TextLayout l = LayoutTextAtSize("推进车斗。", 40, s, oneChar * 4.2f);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "推进");
    EXPECT_EQ(l.lines[1].text, "车斗。");
    // Only the paragraph's last line is looked at; an explicit break keeps its own lines.
    l = LayoutTextAtSize("推进车斗。\n好", 40, s, oneChar * 4.2f);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1].text, "车斗。");
    // "好" is a paragraph of its own and has no earlier line to take a character from.
    EXPECT_EQ(l.lines[2].text, "好");
    // English: a one-letter last line takes the word before it.
    l = LayoutTextAtSize("alpha gamma x", 40, s, LayoutTextAtSize("alpha gamma", 40, s, 0).width + 1);
    ASSERT_FALSE(l.lines.empty());
    EXPECT_EQ(l.lines.back().text, "gamma x");
    // A line too narrow for two units keeps the lone one.
    l = LayoutTextAtSize("推进", 40, s, oneChar * 1.2f);
    EXPECT_EQ(l.lines.size(), 2u);
}

TEST(UiTextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 120;
    s.wrap = false;
    float at50 = LayoutTextAtSize("使用测试配置", 50, s, 0).width;
    TextLayout l = LayoutText("使用测试配置", s, {at50 + 1, 500});
    // The box is one pixel wider than the text at size 50, so 50 is known to fit. The result may
    // be larger if the next size fits as well, and the check at one size more proves that it is
    // the largest.
    EXPECT_GE(l.fontSize, 50);
    EXPECT_LE(l.width, at50 + 1);
    EXPECT_GT(LayoutTextAtSize("使用测试配置", l.fontSize + 1, s, 0).width, at50 + 1);

    // Too small for even the minimum: the minimum.
    l = LayoutText("使用测试配置", s, {5, 5});
    // The text then overflows its box, since the size never drops below the minimum.
    EXPECT_EQ(l.fontSize, 10);
    // Plenty of room: the maximum.
    l = LayoutText("第1关", s, {5000, 5000});
    EXPECT_EQ(l.fontSize, 120);
}

TEST(UiTextLayout, BrokenUtf8DecodesAsReplacementCharacters) {
    // E7 AC are the first two bytes of the three-byte "第" (E7 AC AC). Each stray byte becomes one
    // U+FFFD, and decoding picks up again at "b". The "b" is a separate literal because "\xacb"
    // would be read as a single hex escape.
    auto cps = DecodeUtf8(std::string("a\xE7\xac") + "b");
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD, 'b'}));
    EXPECT_EQ(DecodeUtf8("第"), (std::vector<uint32_t>{0x7B2C}));
}

}  // namespace
}  // namespace ui_test
