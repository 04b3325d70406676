// Hit testing, button presses and clicks, sliders, and the hand-over between the UI and the gestures.
#include "tests/unit/engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

class UiPointers : public UiFixture {
  protected:
    // At 540 × 960 the canvas centre is pixel (270, 480); one reference unit is half a pixel.
    static constexpr Vec2 kCentre{270, 480};
};

TEST_F(UiPointers, TopmostRaycastTargetWinsAndNonTargetsLetTouchesThrough) {
    auto* canvas = MakeCanvas();
    auto* back = MakeImage("Back", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* front = MakeImage("Front", canvas);
    EXPECT_EQ(ui->Raycast(kCentre), front);
    EXPECT_EQ(ui->Raycast({10, 10}), back);  // outside Front

    front->SetRaycastTarget(false);
    EXPECT_EQ(ui->Raycast(kCentre), back);
    front->SetRaycastTarget(true);
    front->SetEnabled(false);
    EXPECT_EQ(ui->Raycast(kCentre), back);
    front->SetEnabled(true);
    front->Owner().SetActive(false);
    EXPECT_EQ(ui->Raycast(kCentre), back);
    // A fully transparent graphic still catches touches (the see-through modal mask).
    front->Owner().SetActive(true);
    front->SetColor(Color::Clear());
    EXPECT_EQ(ui->Raycast(kCentre), front);
}

TEST_F(UiPointers, InactiveParentsHideWholeSubtrees) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* btn = MakeButton("Btn", panel);
    EXPECT_EQ(ui->ControlAt(kCentre), btn);
    panel->SetActive(false);
    EXPECT_EQ(ui->Raycast(kCentre), nullptr);
    EXPECT_FALSE(Down(kCentre));
    EXPECT_EQ(ui->FindActive("Btn"), nullptr);
}

TEST_F(UiPointers, FindActiveTakesTheTopmostOfSeveralObjectsOfOneName) {
    auto* canvas = MakeCanvas();
    auto* first = MakeRect("Panel", canvas);
    auto* close1 = MakeButton("BtnClose", first);
    auto* second = MakeRect("Panel2", canvas);
    auto* close2 = MakeButton("BtnClose", second);
    EXPECT_EQ(ui->FindActive("BtnClose"), &close2->Owner());
    first->SetAsLastSibling();
    EXPECT_EQ(ui->FindActive("BtnClose"), &close1->Owner());
    first->SetActive(false);
    EXPECT_EQ(ui->FindActive("BtnClose"), &close2->Owner());
    EXPECT_EQ(ui->FindActive("Nothing"), nullptr);
}

TEST_F(UiPointers, HitsFollowCanvasesAddedReorderedSwitchedAndRemoved) {
    auto* lower = MakeCanvas("Lower");
    auto* a = MakeButton("A", lower);
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    auto* upper = MakeCanvas("Upper");
    auto* b = MakeButton("B", upper);
    EXPECT_EQ(ui->ControlAt(kCentre), b);  // later in the scene: on top
    auto* canvas = upper->GetComponent<Canvas>();
    canvas->SetSortingOrder(-1);
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    canvas->SetSortingOrder(0);
    lower->SetAsLastSibling();
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    upper->SetAsLastSibling();
    EXPECT_EQ(ui->ControlAt(kCentre), b);
    upper->SetActive(false);
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    upper->SetActive(true);
    canvas->SetEnabled(false);
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    canvas->SetEnabled(true);
    EXPECT_EQ(ui->ControlAt(kCentre), b);
    // Under another canvas it is only a grouping node, drawn with that canvas's children.
    upper->SetParent(lower);
    EXPECT_EQ(ui->Canvases(), (std::vector<Canvas*>{lower->GetComponent<Canvas>()}));
    EXPECT_EQ(ui->ControlAt(kCentre), b);
    a->Owner().SetAsLastSibling();
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    upper->SetParent(nullptr);
    world.Destroy(canvas);  // gone at once, freed at the end of the frame
    EXPECT_EQ(ui->ControlAt(kCentre), a);
    world.StepFrames(1);
    EXPECT_EQ(ui->Canvases(), (std::vector<Canvas*>{lower->GetComponent<Canvas>()}));
    lower->Destroy();
    world.StepFrames(1);
    EXPECT_TRUE(ui->Canvases().empty());
    EXPECT_EQ(ui->ControlAt(kCentre), nullptr);
}

TEST(UiCanvases, CanvasesMadeBeforeTheUiSystemAreFound) {
    World world;
    auto* o = world.CreateObject("Early");
    auto* canvas = o->AddComponent<Canvas>();
    world.StepFrames(1);
    auto* ui = world.AddSubsystem<UiSystem>();
    EXPECT_EQ(ui->Canvases(), (std::vector<Canvas*>{canvas}));
    auto* later = world.CreateObject("Later")->AddComponent<Canvas>();
    EXPECT_EQ(ui->Canvases(), (std::vector<Canvas*>{canvas, later}));
}

TEST_F(UiPointers, APressSeesChangesMadeSinceTheFrameWasLaidOut) {
    auto* canvas = MakeCanvas();
    auto* label = MakeButton("Label", canvas, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {10, 10}});
    auto* text = label->Owner().AddComponent<UiText>();
    text->SetFontSize(60);
    text->SetWrap(false);
    text->SetText("Go");
    auto* fitter = label->Owner().AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    world.StepFrames(1);
    auto* rect = label->Owner().GetComponent<RectTransform>();
    const float shortWidth = rect->Size().x;
    // Half a pixel per reference unit: a point just right of the short label, well inside a long one.
    const Vec2 beyond{shortWidth * 0.5f + 20.0f, 480};
    EXPECT_EQ(ui->ControlAt(beyond), nullptr);

    // No frame runs in between: the press itself has to lay the label out again.
    text->SetText("Go on, a much longer label");
    EXPECT_TRUE(Down(beyond));
    Up(beyond);
    EXPECT_GT(rect->Size().x, shortWidth + 80.0f);
}

TEST_F(UiPointers, CanvasGroupsThatDoNotBlockLetTouchesThroughTheirSubtree) {
    auto* canvas = MakeCanvas();
    auto* below = MakeButton("Below", canvas);
    auto* overlay = MakeRect("Overlay", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* cover = MakeImage("Cover", overlay, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* group = overlay->AddComponent<CanvasGroup>();
    EXPECT_EQ(ui->Raycast(kCentre), cover);

    group->SetBlocksRaycasts(false);
    EXPECT_EQ(ui->ControlAt(kCentre), below);

    // A group that ignores its parents blocks again inside the subtree.
    auto* inner = cover->Owner().AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(ui->Raycast(kCentre), cover);
    // Alpha does not matter for touches.
    group->SetAlpha(0.0f);
    EXPECT_EQ(ui->Raycast(kCentre), cover);
}

TEST_F(UiPointers, ClickFiresOnReleaseOverTheSameButtonOnly) {
    auto* canvas = MakeCanvas();
    auto* a = MakeButton("A", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {200, 200}});
    auto* b = MakeButton("B", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {200, 200}});
    int clicksA = 0, clicksB = 0;
    a->onClick.Add([&] { ++clicksA; });
    b->onClick.Add([&] { ++clicksB; });
    Vec2 pa = *ui->ScreenCenterOf(&a->Owner()), pb = *ui->ScreenCenterOf(&b->Owner());
    EXPECT_NEAR(pa.x, 170, 1e-3);
    EXPECT_NEAR(pb.x, 370, 1e-3);

    EXPECT_TRUE(Down(pa));
    EXPECT_EQ(clicksA, 0);  // nothing on the press itself
    EXPECT_TRUE(a->IsPressed());
    Up(pa);
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(a->IsPressed());

    // Pressed on A, released on B: neither clicks.
    Down(pa);
    Move(pb);
    EXPECT_FALSE(a->IsPressed());  // the pressed look goes while the pointer is off the button
    Up(pb);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // Pressed on A, dragged off and back: it still clicks.
    Down(pa);
    Move({10, 10});
    Move(pa);
    Up(pa);
    EXPECT_EQ(clicksA, 2);

    // Released on empty canvas: no click.
    Down(pb);
    Up({10, 10});
    EXPECT_EQ(clicksB, 0);
}

TEST_F(UiPointers, ListenersRunInOrderAndAHandlerAddedTwiceRunsTwice) {
    auto* canvas = MakeCanvas();
    auto* btn = MakeButton("Btn", canvas);
    std::vector<int> calls;
    Delegate<void()> first([&] { calls.push_back(1); });
    btn->onClick.Add(first);
    btn->onClick.Add([&] { calls.push_back(2); });
    btn->onClick.Add(first);
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    btn->onClick.Remove(first);  // the most recent registration
    calls.clear();
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(UiPointers, ListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    LogCatcher logs;
    auto* canvas = MakeCanvas();
    auto* btn = MakeButton("Btn", canvas);
    int after = 0;
    btn->onClick.Add([] { throw std::runtime_error("boom"); });
    btn->onClick.Add([&] { ++after; });
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(after, 1);
    EXPECT_GE(logs.Count(LogLevel::Exception) + logs.Count(LogLevel::Error), 1);
}

TEST_F(UiPointers, NonInteractableButtonsCatchThePressButDoNothing) {
    auto* canvas = MakeCanvas();
    auto* below = MakeButton("Below", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* btn = MakeButton("Btn", canvas);
    int clicks = 0, belowClicks = 0, refused = 0;
    btn->onClick.Add([&] { ++clicks; });
    btn->onRefused.Add([&] { ++refused; });
    below->onClick.Add([&] { ++belowClicks; });

    btn->SetInteractable(false);
    EXPECT_TRUE(Down(kCentre));  // taken: it does not fall through to what lies below
    Up(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);
    // ...but the button says it refused, so the screen can tell why.
    EXPECT_EQ(refused, 1);
    // A release away from the button is no click, refused or not.
    Down(kCentre);
    Up({5, 5});
    EXPECT_EQ(refused, 1);
    ui->Layout();
    EXPECT_EQ(btn->TargetGraphic()->StateTint(), btn->DisabledColor());

    // A group that is not interactable does the same for every button below it.
    btn->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(clicks, 0);
    // A locked group (a screen sliding away) refuses nothing: its buttons are just not listening.
    btn->SetInteractable(false);
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(refused, 1);
    btn->SetInteractable(true);
    group->SetInteractable(true);
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(clicks, 1);

    // Made non-interactable while held: the release does not click.
    Down(kCentre);
    btn->SetInteractable(false);
    Up(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(refused, 2);
    // Press() alone never refuses; Click() is the released pointer's choice.
    EXPECT_FALSE(btn->Press());
    EXPECT_TRUE(btn->Click());
    EXPECT_EQ(refused, 3);
}

TEST_F(UiPointers, PressedLookDarkensOrShrinksWhileHeld) {
    auto* canvas = MakeCanvas();
    auto* btn = MakeButton("Btn", canvas);
    Down(kCentre);
    ui->Layout();
    EXPECT_EQ(btn->TargetGraphic()->StateTint(), btn->PressedColor());
    Up(kCentre);
    ui->Layout();
    EXPECT_EQ(btn->TargetGraphic()->StateTint(), btn->NormalColor());

    btn->SetTransition(Selectable::Transition::Scale);
    Down(kCentre);
    EXPECT_FLOAT_EQ(btn->DisplayScale(), btn->PressedScale());
    Up(kCentre);
    EXPECT_FLOAT_EQ(btn->DisplayScale(), 1.0f);
}

TEST_F(UiPointers, PressOnALabelGoesToTheButtonAbove) {
    auto* canvas = MakeCanvas();
    auto* btn = MakeButton("Btn", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
    auto* label = MakeRect("Label", &btn->Owner(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* text = label->AddComponent<UiText>();
    text->SetText("OK");
    int clicks = 0;
    btn->onClick.Add([&] { ++clicks; });
    EXPECT_EQ(ui->Raycast(kCentre), text);
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointers, SliderValueFollowsTheDrag) {
    auto* canvas = MakeCanvas();
    // A 800-unit bar (400 px) centred: pixels 70 to 470.
    auto* bar = MakeImage("Bar", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60}});
    auto* area = MakeRect("FillArea", &bar->Owner(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* fill = MakeImage("Fill", area, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    fill->SetRaycastTarget(false);
    auto* slider = bar->Owner().AddComponent<Slider>();
    slider->SetFillRect(fill->Rect());
    slider->SetRange(0, 10);
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });

    Down({170, 480});  // a quarter along
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4);
    Move({370, 480});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4);
    Move({600, 480});  // past the end: clamped
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-4);
    Up({600, 480});
    EXPECT_EQ(seen.size(), 3u);
    // The fill's anchors follow the value.
    EXPECT_NEAR(fill->Rect()->AnchorMax().x, 1.0f, 1e-5);

    slider->SetWholeNumbers(true);
    Down({250, 480});  // 0.45 of the way: 4.5 rounds to 4 or 5, never a fraction
    EXPECT_EQ(slider->Value(), std::round(slider->Value()));
    Up({250, 480});

    slider->SetValueWithoutNotify(5);
    size_t before = seen.size();
    slider->SetValueWithoutNotify(6);
    EXPECT_EQ(seen.size(), before);
    EXPECT_NEAR(fill->Rect()->AnchorMax().x, 0.6f, 1e-5);

    slider->SetInteractable(false);
    Down({170, 480});
    Up({170, 480});
    EXPECT_EQ(slider->Value(), 6);
}

TEST_F(UiPointers, SliderWithAFilledImageSetsItsFillAmount) {
    auto* canvas = MakeCanvas();
    auto* bar = MakeRect("Bar", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60}});
    auto* fill = MakeImage("Fill", bar, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    fill->SetType(UiImage::Type::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Horizontal);
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fill->Rect());
    slider->SetValue(0.3f);
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 1e-6);
    EXPECT_EQ(fill->Rect()->AnchorMax(), (Vec2{1, 1}));
}

// ---- through Input, as the mouse and scripts do ----

struct GestureProbe : GestureRecognizer {
    int downs = 0, ups = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};

class UiThroughInput : public ::testing::Test {
  protected:
    void SetUp() override {
        input = world.AddSubsystem<Input>();
        ui = world.AddSubsystem<UiSystem>();
        ui->SetViewportSize({540, 960});
        ui->Attach();
        auto* canvasObj = world.CreateObject("Canvas");
        canvasObj->SetTag("MainCanvas");
        canvasObj->AddComponent<Canvas>();
        auto* o = world.CreateObject("BtnPickGold", canvasObj);
        auto* t = o->AddComponent<RectTransform>();
        t->SetSizeDelta({300, 150});
        t->SetAnchoredPosition({0, -400});
        o->AddComponent<UiImage>();
        button = o->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        probe = world.CreateObject("Gestures")->AddComponent<GestureProbe>();
        world.StepFrames(1);
    }
    World world;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Button* button = nullptr;
    GestureProbe* probe = nullptr;
    int clicks = 0;
};

TEST_F(UiThroughInput, ScriptClickByNameGoesThroughThePointerPath) {
    EXPECT_NE(ui->CanvasWithTag("MainCanvas"), nullptr);
    ASSERT_TRUE(ui->ClickByName("BtnPickGold"));
    EXPECT_EQ(clicks, 0);  // delivered in the next input phase
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 0);  // the UI took it
    EXPECT_EQ(ui->PointersTaken(), 0u);

    // A covered button does not react: the press lands on the cover.
    auto* cover = world.CreateObject("Cover", button->Owner().Parent());
    auto* ct = cover->AddComponent<RectTransform>();
    ct->SetAnchors({0, 0}, {1, 1});
    ct->SetSizeDelta({0, 0});
    cover->AddComponent<UiImage>()->SetColor(Color::Clear());
    ASSERT_TRUE(ui->Click(&button->Owner()));
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);

    // An inactive button cannot be clicked by name at all.
    cover->SetActive(false);
    button->Owner().SetActive(false);
    EXPECT_FALSE(ui->ClickByName("BtnPickGold"));
}

TEST_F(UiThroughInput, PressesNoGraphicTakesBecomeGestures) {
    input->PointerDown(1, {20, 20});
    input->PointerUp(1, {20, 20});
    world.StepFrames(1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(clicks, 0);

    Vec2 c = *ui->ScreenCenterOf(&button->Owner());
    EXPECT_NEAR(c.y, 480 + 200, 1e-3);
    input->PointerDown(2, c);
    world.StepFrames(1);
    input->PointerMove(2, {20, 20});  // dragging off the button stays with the UI
    input->PointerUp(2, {20, 20});
    world.StepFrames(1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiThroughInput, ADestroyedButtonUnderAHeldPointerIsForgotten) {
    Vec2 c = *ui->ScreenCenterOf(&button->Owner());
    input->PointerDown(3, c);
    world.StepFrames(1);
    button->Owner().Destroy();
    world.StepFrames(1);
    input->PointerUp(3, c);
    world.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui->PointersTaken(), 0u);
}

}  // namespace
}  // namespace ui_test
