// Rectangles from anchors, pivots and sizes; the canvas scale; transforms that move UI objects; colour
// parsing; content-size fitting.
#include "tests/unit/engine/ui/UiTestSupport.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTween.h"

namespace ui_test {
namespace {

// An empty fixture that gives these tests their own suite name. Each one starts with a world whose
// UiSystem already has a 540 × 960 viewport, half the 1080 × 1920 reference canvas, so one unit is
// half a pixel until a test changes the viewport.
class UiLayout : public UiFixture {};

// The two rectangles use different spaces: spec is in reference units with y up from the anchor,
// expected is in pixels with y down from the top.
struct LayoutCase {
    const char* name;
    // Filled by position, so the braces in the table read anchorMin, anchorMax, pivot, position,
    // size. Reordering the fields of RectLayout would silently change every case.
    RectLayout spec;
    Rect expected;  // in viewport pixels at 540 × 960 (x, y = top-left)
};

// The second row by hand: the anchor is the canvas's top-left corner and the pivot is the
// rectangle's own, so (40, -60) means 40 units right and 60 down, or pixel (20, 30), and 300 × 120
// units become 150 × 60 pixels. On stretched anchors the size is added to the span: 1080 - 100 =
// 980 units, or 490 pixels, with 25 left on each side.
TEST_F(UiLayout, RectsFromAnchorsAndPivotsAreTheSameFractionOfEveryViewport) {
    // At 540 × 960 one reference unit is half a pixel.
    const LayoutCase cases[] = {
        {"centred point anchor",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {220, 455, 100, 50}},
        {"top-left corner, pivot top-left",
         {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}},
         {20, 30, 150, 60}},
        {"bottom-right, pivot bottom-right",
         {{1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 100}},
         {485, 900, 50, 50}},
        {"stretched full with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
         {25, 50, 490, 860}},
        {"top bar stretched across", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 160}}, {0, 10, 540, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps earlier rectangles out of it; the fixture's own world
        // and ui are not used here.
        World w;
        auto* u = w.AddSubsystem<UiSystem>();
        auto* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* o = w.CreateObject("R", canvas);
        auto* t = o->AddComponent<RectTransform>();
        t->SetAnchors(c.spec.anchorMin, c.spec.anchorMax);
        t->SetPivot(c.spec.pivot);
        t->SetSizeDelta(c.spec.size);
        t->SetAnchoredPosition(c.spec.position);

        // Neither Layout() nor a frame runs before the rectangle is read, so the read itself has
        // to reflect the new viewport.
        u->SetViewportSize({540, 960});
        Rect small = t->ViewportRect();
        EXPECT_NEAR(small.x, c.expected.x, 1e-3);
        EXPECT_NEAR(small.y, c.expected.y, 1e-3);
        EXPECT_NEAR(small.w, c.expected.w, 1e-3);
        EXPECT_NEAR(small.h, c.expected.h, 1e-3);

        u->SetViewportSize({1080, 1920});
        Rect big = t->ViewportRect();
        // Both viewports have the same aspect, so dividing by the viewport size must give equal
        // fractions. A tolerance of 1e-5 is about a hundredth of a pixel at 1080.
        EXPECT_NEAR(big.x / 1080, small.x / 540, 1e-5);
        EXPECT_NEAR(big.y / 1920, small.y / 960, 1e-5);
        EXPECT_NEAR(big.w / 1080, small.w / 540, 1e-5);
        EXPECT_NEAR(big.h / 1920, small.h / 960, 1e-5);
        // The reference-unit rectangle does not depend on the viewport.
        Rect canvasRect = t->CanvasRect();
        // canvasRect was taken at 1080 × 1920, where the scale is 1. Here the scale is 0.5, yet
        // the canvas is 1080 × 1920 units both times.
        u->SetViewportSize({540, 960});
        Rect again = t->CanvasRect();
        EXPECT_NEAR(canvasRect.x, again.x, 1e-3);
        EXPECT_NEAR(canvasRect.w, again.w, 1e-3);
    }
}

TEST_F(UiLayout, CanvasScaleMatchesHeightAndBlendsForOtherAspects) {
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    // 960 / 1920 = 0.5: with the default match setting the height alone decides. The size is then
    // the viewport divided by the scale, 540 / 0.5 = 1080.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(canvas->Size().x, 1080, 1e-3);
    EXPECT_NEAR(canvas->Size().y, 1920, 1e-3);
    // A wider viewport with match-height keeps 1920 units of height and shows more width.
    ui->SetViewportSize({1200, 960});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(canvas->Size().x, 2400, 1e-3);
    // Half-way between width (2×) and height (0.5×) in log space is 1×.
    canvas->SetMatchWidthOrHeight(0.5f);
    ui->SetViewportSize({2160, 960});
    // A plain average of 2 and 0.5 would be 1.25, so this result tells the logarithmic blend from
    // a linear one.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5);
    EXPECT_EQ(canvas->ViewportToCanvas(canvas->CanvasToViewport({12, -34})).x, 12);
}

TEST_F(UiLayout, NestedRectsFollowTheirParentAndItsScaleAndRotation) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400}});
    // Anchor and pivot are both (1, 1), which pins the child's top-right corner to the panel's
    // whatever the child's size.
    auto* child = MakeRect("Child", panel, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    auto* t = child->GetComponent<RectTransform>();
    // The child's top-right corner is the panel's: canvas x 300, y 200.
    Rect r = t->CanvasRect();
    EXPECT_NEAR(r.x + r.w, 300, 1e-3);
    EXPECT_NEAR(r.y + r.h, 200, 1e-3);
    // World positions of UI objects are canvas positions of their pivots.
    EXPECT_NEAR(child->Position().x, 300, 1e-3);
    // The same numbers as the corner above, because the child's pivot is its top-right corner.
    EXPECT_NEAR(child->Position().y, 200, 1e-3);

    panel->SetLocalScale({2, 2});
    r = t->CanvasRect();
    // The panel scales about its pivot at x 100: its half-width of 200 becomes 400, so the shared
    // edge lands on 500.
    EXPECT_NEAR(r.x + r.w, 500, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);

    // Undone first so that the rotation is checked alone; with the scale left at 2 the corner
    // would land on (-300, 400).
    panel->SetLocalScale({1, 1});
    panel->SetLocalRotation(90);
    // Turned a quarter counter-clockwise about the panel's pivot: (200, 200) around (100, 0) → (-100, 200).
    auto k = t->CanvasCorners();
    // Corner 2 is the one that is top-right before the turn. Its offset from the panel's pivot
    // goes from (200, 200) to (-200, 200).
    EXPECT_NEAR(k[2].x, -100, 1e-2);
    EXPECT_NEAR(k[2].y, 200, 1e-2);
}

TEST_F(UiLayout, MovingTheTransformMovesTheAnchoredPosition) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* o = MakeRect("Item", panel, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
    auto* t = o->GetComponent<RectTransform>();
    // Brings the local position in line with the anchors before it is compared.
    ui->Layout();
    // Top-left anchor of a full-canvas panel: the pivot sits at (-540 + 10, 960 - 10).
    EXPECT_EQ(o->LocalPosition(), (Vec2{-530, 950}));

    o->SetLocalPosition({-500, 900});  // what a position tween does
    // The move is turned back into an offset from the anchor at (-540, 960): -500 + 540 = 40 and
    // 900 - 960 = -60. It shows before any new layout pass.
    EXPECT_NEAR(t->AnchoredPosition().x, 40, 1e-3);
    EXPECT_NEAR(t->AnchoredPosition().y, -60, 1e-3);
    // A further pass must not put the object back where it was before the move.
    ui->Layout();
    EXPECT_NEAR(t->AnchoredPosition().x, 40, 1e-3);
    EXPECT_EQ(o->LocalPosition(), (Vec2{-500, 900}));

    // Anchored positions survive a canvas that changes size; the transform follows.
    ui->SetViewportSize({1200, 960});  // canvas 2400 wide at match-height
    ui->Layout();
    EXPECT_NEAR(o->LocalPosition().x, -1200 + 40, 1e-3);
    EXPECT_NEAR(t->AnchoredPosition().x, 40, 1e-3);
}

TEST_F(UiLayout, ReparentingWithoutKeepingTheWorldPositionKeepsTheAnchoredPosition) {
    auto* canvas = MakeCanvas();
    auto* left = MakeRect("Left", canvas, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 200}});
    auto* right = MakeRect("Right", canvas, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 200}});
    auto* o = MakeRect("Item", left, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {20, 20}});
    ui->Layout();
    // With false the anchored offset is kept and the object jumps to the new parent. Right's
    // centre is at 540 - 100 = 440, so the item's centre comes to 445.
    o->SetParent(right, false);
    ui->Layout();
    EXPECT_EQ(o->GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{5, 5}));
    Rect r = o->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(r.x + r.w * 0.5f, 540 - 100 + 5, 1e-3);

    // Keeping the world position: the object stays where it was on screen.
    Vec2 before = o->Position();
    // With true the offset is recomputed instead: Left's centre is at -440, so staying at 445
    // takes an offset of 885.
    o->SetParent(left, true);
    ui->Layout();
    EXPECT_NEAR(o->Position().x, before.x, 1e-3);
    EXPECT_NEAR(o->GetComponent<RectTransform>()->AnchoredPosition().x, 1080 - 200 + 5, 1e-3);
}

TEST_F(UiLayout, SizeWithCurrentAnchorsAccountsForTheStretch) {
    auto* canvas = MakeCanvas();
    auto* o = MakeRect("Bar", canvas, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 80}});
    auto* t = o->GetComponent<RectTransform>();
    // The anchors span a quarter to three quarters of 1080 units, so a size delta of 0 still gives
    // a width of 540.
    EXPECT_NEAR(t->Size().x, 540, 1e-3);
    t->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 600);
    // The delta holds just what the anchors do not supply: 600 - 540 = 60.
    EXPECT_NEAR(t->SizeDelta().x, 60, 1e-3);
    EXPECT_NEAR(t->Size().x, 600, 1e-3);
}

TEST_F(UiLayout, SiblingOrderIsDrawOrderAndHitOrder) {
    auto* canvas = MakeCanvas();
    // Both images use the default layout, a centred 100 × 100, so they overlap completely and
    // sibling order alone decides the hit.
    auto* a = MakeImage("A", canvas);
    auto* b = MakeImage("B", canvas);
    Vec2 centre{270, 480};
    EXPECT_EQ(ui->Raycast(centre), b);
    a->Owner().SetAsLastSibling();
    EXPECT_EQ(ui->Raycast(centre), a);
    // The list runs from the topmost graphic down.
    EXPECT_EQ(ui->RaycastAll(centre), (std::vector<UiGraphic*>{a, b}));
}

// ---- colours ----

TEST(UiColor, HtmlStringsParseWithAndWithoutAlpha) {
    // An expected value of nullopt means the text must be refused, not read as some default
    // colour.
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Two hex digits per channel, alpha last: 80 is 128, so alpha is 128 / 255, about 0.502. Six
    // digits give an alpha of 1, and the leading # and the letter case do not matter.
    const Case cases[] = {
        {"#00000080", Color{0, 0, 0, 128 / 255.0f}},
        {"#000000C8", Color{0, 0, 0, 200 / 255.0f}},
        {"#00000000", Color{0, 0, 0, 0}},
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {"ff8000ff", Color{1, 128 / 255.0f, 0, 1}},
        {"#12345", std::nullopt},
        {"#GG000000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = Color::Parse(c.text);
        // ASSERT leaves the whole test on a mismatch, so the comparisons below never read an empty
        // expected value.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(got->r, c.expected->r, 1e-6);
            EXPECT_NEAR(got->g, c.expected->g, 1e-6);
            EXPECT_NEAR(got->b, c.expected->b, 1e-6);
            EXPECT_NEAR(got->a, c.expected->a, 1e-6);
        }
    }
}

// ---- content-size fitting ----

TEST_F(UiLayout, FitterSizesATextToItsPreferredWidthThenWrapsAtAFixedWidth) {
    auto* canvas = MakeCanvas();
    // Starts at 10 × 10, far from the text's size, so the checks cannot pass unless the fitter has
    // resized it.
    auto* o = MakeRect("Txt", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    auto* text = o->AddComponent<UiText>();
    text->SetFontSize(40);
    text->SetText("Hello world, this is a longer line");
    auto* fitter = o->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    ui->Layout();
    auto* t = o->GetComponent<RectTransform>();
    float oneLine = t->Size().y;
    EXPECT_NEAR(t->Size().x, text->PreferredWidth(), 1e-3);
    // Loose bounds, since the exact width and line height depend on the font; they just confirm
    // one sensible line at size 40.
    EXPECT_GT(t->Size().x, 300);
    EXPECT_GT(oneLine, 30);
    EXPECT_LT(oneLine, 80);

    // Width fixed at a third: the text wraps and only the height follows.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    // Horizontal fitting has to be off by now, or the next layout would restore the preferred
    // width. With point anchors the size delta is the size itself.
    t->SetSizeDelta({t->Size().x / 3.0f, t->Size().y});
    ui->Layout();
    EXPECT_GE(text->CurrentLayout().lines.size(), 3u);
    EXPECT_NEAR(t->Size().y, text->PreferredHeight(), 1e-3);
    // 2.5 rather than 3 leaves room for a block height that is not an exact multiple of a single
    // line's.
    EXPECT_GT(t->Size().y, 2.5f * oneLine);
}

TEST_F(UiLayout, FitterFromChildrenEnclosesThemAtTheirAnchors) {
    auto* canvas = MakeCanvas();
    auto* box = MakeRect("Box", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}});
    MakeRect("A", box, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {50, 40}});  // right edge 125
    MakeRect("B", box, {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 60}});                  // top-left corner
    auto* hidden = MakeRect("Hidden", box, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5000, 5000}});
    // Inactive children must not count; at 5000 units this one would outweigh all the others.
    hidden->SetActive(false);
    // Its size derives from the box, so counting it would make the box depend on itself.
    MakeRect("Stretched", box, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {4000, 4000}});  // follows the box
    auto* fitter = box->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->Apply();
    // Each axis is settled by a different child, the width by A and the height by B, so the fitter
    // has to take the larger need per axis.
    auto* t = box->GetComponent<RectTransform>();
    // Horizontally: A needs 2 × 125 = 250, B needs 10 + 200 = 210.
    EXPECT_NEAR(t->Size().x, 250, 1e-3);
    // Vertically: A needs 2 × 20 = 40, B needs 20 + 60 = 80 below the top.
    EXPECT_NEAR(t->Size().y, 80, 1e-3);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(UiLayout, TweensDriveUiPropertiesThroughTheirAccessors) {
    // The fixture adds just the UiSystem, so the tweens need their system added first.
    world.AddSubsystem<TweenSystem>();
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 400}});
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* img = MakeImage("Ring", panel);
    UiTweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
    UiTweens::AnchorPosY(panel->GetComponent<RectTransform>(), -300.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    UiTweens::FillAmount(img, 0.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    world.StepFrames(15);  // a quarter second of real time
    // Half of the 0.5 seconds has passed, so the linear fade from 1 is at 0.5. One frame moves
    // alpha by 1/30, about 0.033, so the tolerance is less than a frame.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->AnchoredPosition().y, -150.0f, 6.0f);
    EXPECT_NEAR(img->FillAmount(), 0.5f, 0.02f);
    // 45 frames in all, or 0.75 seconds: well past the end, so the values must rest on their
    // targets without overshooting.
    world.StepFrames(30);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->AnchoredPosition().y, -300.0f, 1e-3);
    // Destroying the target ends its tweens quietly.
    UiTweens::Fade(img, 0.0f, 1.0f);
    img->Owner().Destroy();
    world.StepFrames(2);
    // The last fade lasts a second and two frames have passed, so a count of zero comes from the
    // target's destruction and not from the tween finishing.
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

}  // namespace
}  // namespace ui_test
