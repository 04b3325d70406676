/*
 * Ties the component names used in templates to their C++ types and, where a type has fields to
 * set, to a reader that copies them from the template's JSON. Most reads pass the member's present
 * value as the fallback, so a template that omits a key keeps the default of the class. Values
 * that cannot work are reported through the reader's Fail(), under the name of the field.
 * RegisterScreenComponents() has to run before a template that names one of these types is
 * instantiated.
 */
#include "game/screens/ScreenComponents.h"

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/screens/menus/AboutPanel.h"
#include "game/screens/menus/CarSkinPanel.h"
#include "game/screens/menus/CheckInPanel.h"
#include "game/screens/menus/CityUnlockPanel.h"
#include "game/screens/menus/FarmPanel.h"
#include "game/screens/lessons/GameGuider.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/menus/LevelPanel.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/screens/menus/OfflinePanel.h"
#include "game/screens/hud/PausePanel.h"
#include "game/screens/menus/RadioPanel.h"
#include "game/screens/common/ScreenWidgets.h"
#include "game/screens/menus/SetUpPanel.h"
#include "game/screens/menus/ShopPanel.h"
#include "game/screens/lessons/StoryPanel.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/lessons/TutorialPanel.h"
#include "game/screens/menus/WeaponPanel.h"
#include "game/screens/menus/MapPanel.h"
#include "game/screens/menus/AlbumPanel.h"

namespace pellorin {

namespace {
using engine::JsonReader;
using engine::TemplateContext;

// The hidden and shown places of a sliding screen part.
template <class P>
void ReadSlide(P& p, const JsonReader& r) {
    // Works for any type with these two members; TruckPanel and WeaponPanel share it, so their
    // templates use the same two keys.
    p.PanelRootYClose = r.Float("PanelRootYClose", p.PanelRootYClose);
    p.PanelRootYOpen = r.Float("PanelRootYOpen", p.PanelRootYOpen);
}
}  // namespace

// The quoted names and keys are what templates refer to. Renaming a C++ class or member leaves
// templates working, but changing a string here breaks those that use it.
void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    registry.Register<MainPanel>("MainPanel", [](MainPanel& p, const JsonReader& r, const TemplateContext&) {
        p.BtnGroupY = r.Float("BtnGroupY", p.BtnGroupY);
    });
    registry.Register<GoldPanel>("GoldPanel", [](GoldPanel& p, const JsonReader& r, const TemplateContext&) {
        p.TopPos = r.ReadVec2("TopPos", p.TopPos);
        p.RightPos = r.ReadVec2("RightPos", p.RightPos);
    });
    registry.Register<TruckPanel>(
        "TruckPanel", [](TruckPanel& p, const JsonReader& r, const TemplateContext& ctx) {
            // File references are read with the context's assets, unlike the plain numbers and
            // strings, so a reader with such a field needs the ctx parameter.
            p.TruckItemPrefab = r.FileRef("TruckItemPrefab", ctx.assets, p.TruckItemPrefab);
            ReadSlide(p, r);
        });
    // Registered by name alone: templates can place this component, but no field of it is read
    // here. The same holds for the other entries without a reader.
    registry.Register<UITruckItem>("UITruckItem");
    registry.Register<WeaponPanel>(
        "WeaponPanel", [](WeaponPanel& p, const JsonReader& r, const TemplateContext& ctx) {
            p.WeaponItemPrefab = r.FileRef("WeaponItemPrefab", ctx.assets, p.WeaponItemPrefab);
            ReadSlide(p, r);
        });
    registry.Register<UIWeaponItem>("UIWeaponItem");
    registry.Register<ShopPanel>("ShopPanel");
    registry.Register<OfflinePanel>("OfflinePanel");
    registry.Register<RadioPanel>("RadioPanel");
    registry.Register<NewTutorialPanel>("NewTutorialPanel");
    registry.Register<TutorialPanel>("TutorialPanel");
    registry.Register<GuideHand>("GuideHand");
    registry.Register<GuideTrail>("GuideTrail", [](GuideTrail& t, const JsonReader& r, const TemplateContext&) {
        t.width = r.Float("width", t.width);
    });
    registry.Register<FarmPanel>("FarmPanel", [](FarmPanel& p, const JsonReader& r, const TemplateContext& ctx) {
        // Key and member share this spelling, and templates must use it exactly; under another
        // spelling the value would not be picked up here and the default would stay.
        p.animalPerfab = r.FileRef("animalPerfab", ctx.assets, p.animalPerfab);
        // The key differs from the member it fills: "ContentAnima" goes into contentPath. It is
        // read as a plain string, not as a file reference.
        p.contentPath = r.String("ContentAnima", p.contentPath);
    });
    registry.Register<UIFarmAnimal>("UIFarmAnimal");
    registry.Register<CarSkinPanel>(
        "CarSkinPanel", [](CarSkinPanel& p, const JsonReader& r, const TemplateContext& ctx) {
            p.CarSkinPrefab = r.FileRef("CarSkinPrefab", ctx.assets, p.CarSkinPrefab);
        });
    registry.Register<CarSkinProductItem>("CarSkinProductItem");
    registry.Register<LevelPanel>(
        "LevelPanel", [](LevelPanel& p, const JsonReader& r, const TemplateContext& ctx) {
            p.BtnLevelPrefab = r.FileRef("BtnLevelPrefab", ctx.assets, p.BtnLevelPrefab);
            // Another key that differs from its member, again a plain string: it is a path to a
            // node below the panel.
            p.btnContentPath = r.String("btnContent", p.btnContentPath);
        });
    registry.Register<ButtonLevel>("ButtonLevel",
                                   [](ButtonLevel& b, const JsonReader& r, const TemplateContext& ctx) {
                                       b.sprite = r.FileRef("sprite", ctx.assets, b.sprite);
                                       b.lockSprite = r.FileRef("lockSprite", ctx.assets, b.lockSprite);
                                   });
    registry.Register<TileGrid>("TileGrid", [](TileGrid& g, const JsonReader& r, const TemplateContext&) {
        g.columns = r.Int("columns", g.columns);
        // TileGrid::Arrange() divides by the column count. It treats anything below 1 as 1, so
        // without this check a wrong value would show up only as a single column of tiles.
        if (g.columns < 1) r.Fail("columns", "expected at least one column");
        g.cellSize = r.ReadVec2("cellSize", g.cellSize);
        g.spacing = r.ReadVec2("spacing", g.spacing);
    });
    // This panel brings its own reader function, so its keys are to be found in CheckInPanel.
    registry.Register<CheckInPanel>("CheckInPanel", &CheckInPanel::ReadFields);
    registry.Register<MapPanel>("MapPanel", [](MapPanel& p, const JsonReader& r, const TemplateContext& ctx) {
        p.FarmPrefab = r.FileRef("FarmPrefab", ctx.assets, p.FarmPrefab);
        // Emptied first, so the list holds just the template's entries, in their order. Unlike the
        // other fields, earlier values do not serve as a fallback.
        p.farmSprites.clear();
        for (const JsonReader& farm : r.OptionalObjectArray("farms")) p.farmSprites.push_back(farm.FileRef("sprite", ctx.assets));
        p.bottomY = r.Float("bottomY", p.bottomY);
        p.topY = r.Float("topY", p.topY);
        p.sideX = r.Float("sideX", p.sideX);
    });
    registry.Register<MapFarm>("MapFarm");
    registry.Register<AlbumPanel>("AlbumPanel", [](AlbumPanel& p, const JsonReader& r, const TemplateContext& ctx) {
        p.RowPrefab = r.FileRef("RowPrefab", ctx.assets, p.RowPrefab);
        p.CellPrefab = r.FileRef("CellPrefab", ctx.assets, p.CellPrefab);
        p.cellStartX = r.Float("cellStartX", p.cellStartX);
        p.cellStep = r.Float("cellStep", p.cellStep);
    });
    registry.Register<AlbumRowItem>("AlbumRowItem");
    registry.Register<AlbumCell>("AlbumCell");
    registry.Register<CheckInItem>("CheckInItem");
    registry.Register<UiBurst>("UiBurst", [](UiBurst& b, const JsonReader& r, const TemplateContext&) {
        b.radius = r.Float("radius", b.radius);
        b.duration = r.Float("duration", b.duration);
        // Written as a negated comparison so that a NaN is rejected too; "duration <= 0" would let
        // it through. UiBurst::Play() uses the value as the length of its tweens.
        if (!(b.duration > 0.0f)) r.Fail("duration", "expected a positive number of seconds");
    });
    registry.Register<StoryPanel>("StoryPanel", [](StoryPanel& p, const JsonReader& r, const TemplateContext& ctx) {
        // Every picture and caption is needed: a story with a hole in it is an authoring mistake.
        for (int i = 0; i < StoryPanel::kPictures; ++i) {
            // Keys count from 1 and the arrays from 0: for i = 0, "imgMovie1" and "TxtContent1"
            // fill slot 0. Raising kPictures therefore makes a further pair of keys mandatory in
            // the template.
            const std::string picture = "imgMovie" + std::to_string(i + 1);
            const std::string caption = "TxtContent" + std::to_string(i + 1);
            // Presence is tested before the reference is read, so the message can say which
            // picture is absent.
            if (!r.Has(picture)) r.Fail(picture, "expected the path of story picture " + std::to_string(i + 1));
            if (!r.Has(caption)) r.Fail(caption, "expected the path of story caption " + std::to_string(i + 1));
            // Filled with references to components, not with file paths: the template names a
            // UiImage and a UiText for each slot.
            engine::ReadComponentRef(p.imgMovie[size_t(i)], p, r, picture, ctx, "UiImage");
            engine::ReadComponentRef(p.TxtContent[size_t(i)], p, r, caption, ctx, "UiText");
        }
        p.xpos = r.Float("xpos", p.xpos);
    });
    registry.Register<SetUpPanel>("SetUpPanel");
    registry.Register<AboutPanel>("AboutPanel");
    registry.Register<PausePanel>("PausePanel");
    registry.Register<CityUnlockPanel>("CityUnlockPanel");
}

}  // namespace pellorin
