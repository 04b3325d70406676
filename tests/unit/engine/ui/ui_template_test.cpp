// Screens as templates: every UI component reads its fields, references resolve below their object,
// and bad fields name the file and the JSON path.
#include "tests/unit/engine/ui/UiTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/ui/UiComponents.h"

namespace ui_test {
namespace {

// Each component type under test appears here at least once. The layers are direct children of the
// root, while the mask panel, the icon and the fill sit deeper. References are paths below the
// object that holds the component: "Icon" is looked up under BtnWeapon, and "Area/Fill" walks two
// levels down from SliderHp. The tests find these objects by name, so renaming one here breaks its
// check below.
const char* kScreen = R"({
  "name": "MainCanvas", "tag": "MainCanvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
                 {"type": "RectTransform"}],
  "children": [
    {"name": "_normal", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "_fixed", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "_popup", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "_UIMaskPanel", "active": false,
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       {"type": "UiImage", "color": "#00000080"}]}]},
    {"name": "Hud", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}],
     "children": [
       {"name": "BtnWeapon", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-40, 40], "sizeDelta": [200, 200]},
          {"type": "UiImage", "sprite": "sprites/white.svg", "imageType": "Filled", "fillMethod": "Radial360",
           "fillOrigin": 2, "fillClockwise": true, "fillAmount": 0.75},
          {"type": "Button", "transition": "Scale", "pressedScale": 0.9, "targetGraphic": "Icon"}],
        "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "UiImage", "raycastTarget": false}]}]},
       {"name": "SliderHp", "components": [
          {"type": "RectTransform", "sizeDelta": [600, 40]},
          {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.6, "interactable": false,
           "fillRect": "Area/Fill"}],
        "children": [{"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
                      "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "UiImage", "color": "#00FF00"}]}]}]},
       {"name": "TxtScore", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 80]},
          {"type": "UiText", "text": "第1关", "fontSize": 48, "alignment": "MiddleRight", "bestFit": true,
           "minSize": 20, "maxSize": 60, "color": "#FFEE00", "outlineColor": "#000000", "outlineWidth": 3,
           "shadowOffset": [2, -2]},
          {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]},
       {"name": "Clip", "components": [{"type": "RectTransform"}, {"type": "RectMask2D"}]}]}]
})";

// Gives each test its own component registry, asset folder and world. The library keeps the
// address of the registry, so the declaration order matters: members are destroyed in reverse,
// which ends the world before the folder and the registry. The two raw pointers are handles to
// subsystems added to the world and are not deleted here.
class UiTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterUiComponents(registry);
        // The weapon button's image names this file, so it has to exist before the screen is
        // validated or built.
        assets.Write("sprites/white.svg", SolidSvg("#ffffff"));
        lib = world.AddSubsystem<TemplateLibrary>(AssetRoot(assets.dir), &registry);
        ui = world.AddSubsystem<UiSystem>();
        // Half the reference resolution on both axes, so one canvas unit covers half a pixel. The
        // pixel numbers expected below depend on this ratio.
        ui->SetViewportSize({540, 960});
    }
    // Instantiates `text` (written as templates/t.json) and returns the error message, if any.
    std::optional<std::string> Try(const std::string& text, SceneObject** out = nullptr) {
        // The text goes to disk because validation reads it by path; the instantiation further
        // down parses the string itself.
        assets.Write("templates/t.json", text);
        // Every call rewrites the same path, so validation uses a library created for this call,
        // which cannot hold the text of an earlier one.
        TemplateLibrary fresh(AssetRoot(assets.dir), &registry);
        try {
            // Validation comes first. If it throws, nothing is instantiated, and the message
            // returned is the validator's.
            fresh.Validate("templates/t.json");
            SceneObject* o = lib->InstantiateJson(Json::parse(text), "templates/t.json");
            // Written only on success; after an error the caller's pointer keeps its former value.
            if (out) *out = o;
        } catch (const AssetError& e) {
            // Copied into a string because the exception ends with this block. Only AssetError
            // becomes a return value; an exception of another type leaves the helper and fails the
            // test.
            return std::string(e.what());
        }
        return std::nullopt;
    }
    ComponentRegistry registry;
    TempDir assets;
    World world;
    TemplateLibrary* lib = nullptr;
    UiSystem* ui = nullptr;
};

TEST_F(UiTemplate, AScreenTemplateBuildsTheMainCanvasWithItsLayers) {
    SceneObject* root = nullptr;
    auto err = Try(kScreen, &root);
    ASSERT_FALSE(err.has_value()) << *err;
    // The layout results checked below, such as the fitted text width, need a frame to have run.
    world.StepFrames(1);
    Canvas* canvas = ui->CanvasWithTag("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* layer : {"_normal", "_fixed", "_popup"}) EXPECT_NE(root->Find(layer), nullptr) << layer;
    // The panel is inactive and lies below _popup, so this needs a search that goes past direct
    // children and also returns inactive objects.
    auto* mask = root->FindDeep("_UIMaskPanel");
    ASSERT_NE(mask, nullptr);
    // The alpha is the last byte of #00000080: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(mask->GetComponent<UiImage>()->GetColor().a, 128 / 255.0f, 1e-6);

    auto* weapon = root->FindDeep("BtnWeapon");
    auto* img = weapon->GetComponent<UiImage>();
    EXPECT_EQ(img->GetType(), UiImage::Type::Filled);
    EXPECT_EQ(img->GetFillMethod(), UiImage::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.75f);
    auto* btn = weapon->GetComponent<Button>();
    EXPECT_EQ(btn->GetTransition(), Selectable::Transition::Scale);
    // BtnWeapon has an image of its own, so this shows that the named child was taken instead.
    EXPECT_EQ(btn->TargetGraphic(), root->FindDeep("Icon")->GetComponent<UiImage>());
    // Bottom-right corner, 40 units in: pixels 520 - 100 .. 520 wide, ending 20 px above the bottom.
    Rect r = weapon->GetComponent<RectTransform>()->ViewportRect();
    // The right edge is 540 - 40 * 0.5 = 520 and the width is 200 * 0.5 = 100, which puts the left
    // edge at 420.
    EXPECT_NEAR(r.x, 420, 1e-3);
    // Viewport y grows downwards: the lower edge is 960 - 40 * 0.5 = 940.
    EXPECT_NEAR(r.y + r.h, 940, 1e-3);
    // The centre of the button's square, which spans 420..520 across and 840..940 down. The icon
    // is not a raycast target, so it must not take the hit from the button.
    EXPECT_EQ(ui->ControlAt({470, 890}), btn);

    auto* slider = root->FindDeep("SliderHp")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    EXPECT_FALSE(slider->Interactable());
    EXPECT_EQ(slider->FillRect(), root->FindDeep("Fill")->GetComponent<RectTransform>());
    // The slider shows its value by moving the fill's right anchor: (0.6 - 0) / (1 - 0) = 0.6. It
    // does so even though it is not interactable.
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 0.6f, 1e-6);

    auto* text = root->FindDeep("TxtScore")->GetComponent<UiText>();
    EXPECT_EQ(text->Text(), "第1关");
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleRight);
    EXPECT_TRUE(text->BestFit());
    EXPECT_FLOAT_EQ(text->OutlineWidth(), 3);
    // The fitter has run in the frame's layout.
    EXPECT_NEAR(text->Rect()->Size().x, text->PreferredWidth(), 1e-3);

    EXPECT_FLOAT_EQ(root->FindDeep("Hud")->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_NE(root->FindDeep("Clip")->GetComponent<RectMask2D>(), nullptr);
}

TEST_F(UiTemplate, BadFieldsAreReportedWithTheirPath) {
    struct Case {
        const char* component;
        const char* expect;  // part of the message
    };
    // Each entry breaks one rule of one component. Some values are wrong by themselves, such as a
    // fill amount of 1.5, and others only beside another field: a fill origin of 2 is accepted for
    // Radial360 in the screen above but refused for Horizontal, and a maximum size of 20 fails
    // because the minimum is 30. References that find no object below theirs are errors too.
    const Case cases[] = {
        {R"({"type": "UiImage", "fillAmount": 1.5})", "/components/0/fillAmount"},
        {R"({"type": "UiImage", "imageType": "Tiled"})", "/components/0/imageType"},
        {R"({"type": "UiImage", "imageType": "Sliced"})", "border"},
        {R"({"type": "UiImage", "sprite": "sprites/missing.svg"})", "sprite"},
        {R"({"type": "UiImage", "fillMethod": "Horizontal", "fillOrigin": 2})", "fillOrigin"},
        {R"({"type": "UiText", "fontSize": 0})", "fontSize"},
        {R"({"type": "UiText", "minSize": 30, "maxSize": 20})", "maxSize"},
        {R"({"type": "UiText", "alignment": "Middle"})", "alignment"},
        {R"({"type": "CanvasGroup", "alpha": 2})", "alpha"},
        {R"({"type": "Slider", "minValue": 5, "maxValue": 1})", "maxValue"},
        {R"({"type": "Slider", "fillRect": "Nowhere"})", "fillRect"},
        {R"({"type": "Button", "targetGraphic": "Nowhere"})", "targetGraphic"},
        {R"({"type": "ContentSizeFitter", "verticalFit": "Biggest"})", "verticalFit"},
        {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "referenceResolution"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // The component under test is the only one in the list, which is why the expected paths
        // contain index 0.
        std::string text = std::string(R"({"name": "X", "components": [)") + c.component + "]}";
        auto err = Try(text);
        // The message is dereferenced next, so a case that raises no error must stop here; the
        // remaining cases are then not run.
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find(c.expect), std::string::npos) << *err;
        EXPECT_NE(err->find("t.json"), std::string::npos) << *err;
    }
}

TEST_F(UiTemplate, EnumerationsReadAsNamesOrPositions) {
    SceneObject* root = nullptr;
    // The numbers count from zero: image type 2 is Filled and fill method 0 is Horizontal. The
    // origin is a plain integer, and 1 is valid for a horizontal fill where 2 is not.
    auto err = Try(R"({"name": "X", "components": [{"type": "RectTransform"},
        {"type": "UiImage", "imageType": 2, "fillMethod": 0, "fillOrigin": 1}]})",
                   &root);
    ASSERT_FALSE(err.has_value()) << *err;
    auto* img = root->GetComponent<UiImage>();
    EXPECT_EQ(img->GetType(), UiImage::Type::Filled);
    EXPECT_EQ(img->GetFillMethod(), UiImage::FillMethod::Horizontal);
    EXPECT_EQ(img->FillOrigin(), 1);
}

}  // namespace
}  // namespace ui_test
