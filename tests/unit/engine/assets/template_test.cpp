/*
 * Writes JSON templates to a temporary folder, has TemplateLibrary build or validate them, and
 * checks the resulting object trees or the AssetError. The fixture registers the Marker component,
 * whose reader fills fields from JSON and whose Awake records what the object looked like at that
 * moment, which lets a test tell whether the tree was complete before waking. The library is a
 * subsystem of the fixture's world and works with a pointer to the fixture's registry, so
 * component types must be registered before a template that uses them is instantiated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Template.h"

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
    std::string label;
    bool placedAtAwake = false;
    Vec2 positionAtAwake;
    // Starts at -1 so that an Awake that never ran differs from an object without children. The
    // Enemy template expects 2, for EnemyObj and BurningObj; Flame is a grandchild and does not
    // count.
    int childrenAtAwake = -1;
    void Awake() override {
        positionAtAwake = Owner().LocalPosition();
        childrenAtAwake = int(Owner().ChildCount());
    }
};

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("pellorin_tpl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "templates");
        registry.Register<Marker>("Marker", [](Marker& m, const JsonReader& r, const TemplateContext&) {
            // Read without a default, so a missing "value" is an error, which several tests use to
            // make a template fail. "label" has a default and may be left out.
            m.value = r.Int("value");
            m.label = r.String("label", "");
        });
        lib = world.AddSubsystem<TemplateLibrary>(AssetRoot(dir), &registry);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream does not create folders and reports nothing here when it cannot open, so `rel`
    // has to lie in a folder that SetUp made.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
    // Declared before the world and therefore destroyed after it: the library in the world holds a
    // pointer to this registry.
    ComponentRegistry registry;
    World world;
    TemplateLibrary* lib = nullptr;
};

}  // namespace

TEST_F(TemplateTest, BuildsTreeWithTransformsFieldsAndInactiveChildren) {
    Write("templates/enemy.json", R"({
      "name": "Enemy", "tag": "Item",
      "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 3]},
      "components": [{"type": "Marker", "value": 7, "label": "root"}],
      "children": [
        {"name": "EnemyObj", "components": [{"type": "Marker", "value": 1}]},
        {"name": "BurningObj", "active": false, "children": [{"name": "Flame"}]}
      ]})");
    SceneObject* a = lib->Instantiate("templates/enemy.json");
    // A second instance of the same file must be a separate object, not the first one handed out
    // again.
    SceneObject* b = lib->Instantiate("templates/enemy.json");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Enemy");
    EXPECT_EQ(a->Tag(), "Item");
    EXPECT_EQ(a->LocalPosition(), Vec2(1, 2));
    EXPECT_FLOAT_EQ(a->LocalRotation(), 30);
    EXPECT_EQ(a->LocalScale(), Vec2(2, 3));
    auto* m = a->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->label, "root");
    // Awake ran after the whole tree (and the fields) were in place.
    EXPECT_EQ(m->childrenAtAwake, 2);
    // Find has to reach inactive children, and the next line looks below one.
    EXPECT_FALSE(a->Find("BurningObj")->ActiveSelf());
    EXPECT_NE(a->Find("BurningObj/Flame"), nullptr);
    EXPECT_EQ(a->Find("EnemyObj")->GetComponent<Marker>()->value, 1);
}

TEST_F(TemplateTest, InstantiatesUnderParentWithLocalPlacement) {
    Write("templates/car.json", R"({"name": "Car", "transform": {"position": [0.5, -1]}})");
    SceneObject* root = world.CreateObject("CarRoot");
    root->SetLocalPosition({-4, -3});
    SceneObject* car = lib->Instantiate("templates/car.json", root);
    EXPECT_EQ(car->Parent(), root);
    EXPECT_EQ(car->LocalPosition(), Vec2(0.5f, -1));
    // The parent is neither rotated nor scaled, so the positions simply add: -4 + 0.5 = -3.5 and
    // -3 - 1 = -4.
    EXPECT_EQ(car->Position(), Vec2(-3.5f, -4));
}

TEST_F(TemplateTest, ErrorsNameFileAndPath) {
    // `path` is the exact JSON path of the offending value and `problem` a part of the message. In
    // the last case the text does not parse, so there is no place in a document to name and the
    // message gives a line instead.
    struct Case {
        std::string text;
        std::string path;
        std::string problem;
    };
    std::vector<Case> cases = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "/components/0/type",
         "unknown component type"},
        {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Marker"}]}]})",
         "/children/0/components/0/value", "missing member"},
        {R"({"name": "X", "components": [{"type": "Marker", "value": "seven"}]})", "/components/0/value",
         "expected an integer"},
        {R"({"name": "X", "transform": {"scale": 3}})", "/transform/scale", "expected a vector"},
        {R"({"name": "X", "active": 1})", "/active", "expected true or false"},
        {R"({"name": "X", )", "", "invalid JSON at line 1"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A file of its own per case also lets the check on File() below prove that the error
        // belongs to this case.
        std::string rel = "templates/bad" + std::to_string(i) + ".json";
        Write(rel, cases[i].text);
        try {
            // Validate must run the component readers as well, since the missing and the mistyped
            // "value" are found only there.
            lib->Validate(rel);
            ADD_FAILURE() << "no error for case " << i;
        } catch (const AssetError& e) {
            EXPECT_NE(e.File().find("bad" + std::to_string(i) + ".json"), std::string::npos) << i;
            EXPECT_EQ(e.JsonPath(), cases[i].path) << i;
            EXPECT_NE(e.Problem().find(cases[i].problem), std::string::npos) << i << ": " << e.what();
        }
    }
    EXPECT_THROW(lib->Instantiate("templates/missing.json"), AssetError);
}

TEST_F(TemplateTest, FailedInstantiationLeavesNothingBehind) {
    // The first child is valid and the second lacks "value", so the failure comes from a template
    // that is partly good.
    Write("templates/half.json", R"({"name": "Half", "children": [
        {"name": "Ok", "components": [{"type": "Marker", "value": 1}]},
        {"name": "Bad", "components": [{"type": "Marker"}]}]})");
    EXPECT_THROW(lib->Instantiate("templates/half.json"), AssetError);
    // Objects whose removal waits for the frame are gone before the roots are looked at.
    world.StepFrames(1);
    EXPECT_TRUE(world.Roots().empty());
}

namespace {
struct Pointer : Component {
    Ref<SceneObject> target;
    Ref<Marker> marker;
};
}  // namespace

// One rule for every reference field: below the component's own object; "" or "." the object itself;
// a leading "/" from the template's root.
TEST_F(TemplateTest, ReferencePathsFollowOneRule) {
    // The context goes along to both readers because a path may start at the template's root,
    // which the component's own object does not tell.
    registry.Register<Pointer>("Pointer", [](Pointer& p, const JsonReader& r, const TemplateContext& ctx) {
        ReadObjectRef(p.target, p, r, "target", ctx);
        ReadComponentRef(p.marker, p, r, "marker", ctx, "Marker");
    });
    struct Case {
        std::string path;
        std::string expected;  // name of the object found
    };
    const std::vector<Case> cases = {
        {"Near", "Near"}, {"", "Mid"}, {".", "Mid"}, {"/", "Root"}, {"/Far/Deep", "Deep"}, {"Near/Leaf", "Leaf"}};
    int n = 0;
    for (const Case& c : cases) {
        // The library keeps what it loaded: one file per case.
        const std::string file = "templates/refs_" + std::to_string(n++) + ".json";
        // Pointer sits on Mid, so "Near/Leaf" is followed from there, while "/Far/Deep" reaches a
        // branch that is not below it. Root and Mid both carry a Marker, so a "/" wrongly resolved
        // to Mid would show up in the marker check.
        Write(file, R"({"name": "Root", "components": [{"type": "Marker", "value": 1}], "children": [
            {"name": "Mid", "components": [{"type": "Marker", "value": 2},
                {"type": "Pointer", "target": ")" + c.path + R"(", "marker": "/"}],
             "children": [{"name": "Near", "children": [{"name": "Leaf"}]}]},
            {"name": "Far", "children": [{"name": "Deep"}]}]})");
        SceneObject* root = lib->Instantiate(file);
        auto* p = root->Find("Mid")->GetComponent<Pointer>();
        ASSERT_TRUE(p->target) << "path \"" << c.path << "\"";
        EXPECT_EQ(p->target->Name(), c.expected) << "path \"" << c.path << "\"";
        EXPECT_EQ(p->marker.Get(), root->GetComponent<Marker>());
        // Destroys the tree and runs a frame, so that the next case does not meet a second Root.
        root->Destroy();
        world.StepFrames(1);
    }
    // A path that names nothing, and an object without the wanted component, name the file and field.
    Write("templates/bad.json", R"({"name": "Root", "children": [{"name": "Mid", "components": [
        {"type": "Pointer", "target": "/Missing"}]}]})");
    try {
        lib->Instantiate("templates/bad.json");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("target"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/Missing"), std::string::npos) << e.what();
    }
    Write("templates/bad2.json", R"({"name": "Root", "children": [{"name": "Mid", "components": [
        {"type": "Pointer", "marker": "."}]}]})");
    // This Pointer has no "target", yet the expected complaint is about the marker: an absent
    // object reference is accepted and reading goes on. "." then finds Mid, which carries only the
    // Pointer.
    try {
        lib->Instantiate("templates/bad2.json");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("has no Marker"), std::string::npos) << e.what();
    }
}
