// Every screen at the window shapes the letterbox allows: its buttons lie inside the canvas and none
// covers another, and the spots players found crowded stay apart (the radio and the level sign, the
// start button and the truck, the weapon's lock label and its picture, the x2 badge and the plates,
// the settlement's buttons and the level's weapon button under them).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowState.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/BackNavigation.h"
#include "game/data/TutorialData.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/screens/menus/FarmPanel.h"
#include "game/ui/DialogBox.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

namespace {

// The letterbox keeps the game at 9:16 up to a pixel's rounding, so the canvas is widest and
// narrowest in the smallest windows: the narrowest rounds the height up, the widest the width up.
struct WindowShape {
    const char* name;
    int width, height;
};
constexpr WindowShape kShapes[] = {
    {"a 540x960 window", 540, 960},
    {"the narrowest window", kMinWindowWidth + 1, 4 * kMinWindowHeight},
    {"a wide window at the smallest height", 4 * kMinWindowHeight, kMinWindowHeight + 1},
};

// Canvas-space rectangles: x, y the bottom-left corner.
bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 0.5f) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
           b.y + slack < a.y + a.h;
}
std::string Describe(const engine::Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}
bool IsBelow(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
    for (const engine::SceneObject* p = o ? o->Parent() : nullptr; p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

class LayoutTest : public MenusFixture {
  protected:
    // Boots a returning player whose store `prepare` may change before the screens read it.
    void BootPlayer(bool armed) {
        BootToMain();
        if (armed) {
            User().UnlockLevel(3);
            User().UnlockSkill(1);
            if (auto* main = Ui().GetShownPanel<MainPanel>()) main->RefreshPanel();
        }
        Frames(2);
    }
    // Lays the canvas out for a window of the given shape, as the letterbox would show it.
    void UseWindow(const WindowShape& shape) {
        const engine::PixelRect vp = engine::LetterboxViewport(shape.width, shape.height, 9, 16);
        engine::UiSystem::Of(World())->SetViewportSize({float(vp.w), float(vp.h)});
        Frames(1);
    }
    // The canvas the panels are drawn on.
    engine::Canvas& Canvas() {
        engine::SceneObject* root = World().FindWithTag(UIManager::kCanvasTag);
        engine::Canvas* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
        if (!canvas) throw std::logic_error("the UI has no canvas");
        return *canvas;
    }
    engine::Rect CanvasBounds() {
        const engine::Vec2 size = Canvas().Size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    engine::Rect RectOf(const std::string& panel, const std::string& child) {
        auto* rt = Find<engine::RectTransform>(panel, child);
        EXPECT_NE(rt, nullptr) << panel << " has no " << child;
        return rt ? rt->CanvasRect() : engine::Rect{};
    }

    // The active buttons of a shown panel, without the backdrops that fill the whole canvas (the dim
    // areas that close a screen or a pop-up when tapped beside it).
    std::vector<engine::Button*> ButtonsOf(const std::string& panel) {
        std::vector<engine::Button*> out;
        BasePanel* p = Shown(panel);
        if (!p) return out;
        const engine::Rect canvas = CanvasBounds();
        for (engine::Button* b : p->Owner().GetComponentsInChildren<engine::Button>()) {
            if (!b->Owner().ActiveInHierarchy()) continue;
            auto* rt = b->Owner().GetComponent<engine::RectTransform>();
            if (!rt) continue;
            const engine::Rect r = rt->CanvasRect();
            if (r.w >= canvas.w - 1 && r.h >= canvas.h * 0.25f) continue;  // a backdrop or a dim strip
            if (r.w < 1 || r.h < 1) continue;  // a bubble's anchor: its picture is not a button
            out.push_back(b);
        }
        return out;
    }

    // The buttons of `panel` inside the canvas and apart from each other (a button inside another
    // one is part of it).
    void ExpectButtonsApartAndInside(const std::string& panel, const std::string& where) {
        ASSERT_NE(Shown(panel), nullptr) << panel << " is not shown " << where;
        const engine::Rect canvas = CanvasBounds();
        const std::vector<engine::Button*> buttons = ButtonsOf(panel);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const engine::Rect a = buttons[i]->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
            const std::string an = buttons[i]->Owner().Name();
            EXPECT_TRUE(a.x >= canvas.x - 0.5f && a.y >= canvas.y - 0.5f &&
                        a.x + a.w <= canvas.x + canvas.w + 0.5f && a.y + a.h <= canvas.y + canvas.h + 0.5f)
                << panel << "/" << an << " " << Describe(a) << " reaches outside the canvas "
                << Describe(canvas) << " " << where;
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::SceneObject* ao = &buttons[i]->Owner();
                const engine::SceneObject* bo = &buttons[j]->Owner();
                if (IsBelow(ao, bo) || IsBelow(bo, ao)) continue;
                const engine::Rect b = bo->GetComponent<engine::RectTransform>()->CanvasRect();
                EXPECT_FALSE(Overlap(a, b)) << panel << ": " << an << " " << Describe(a) << " and " << bo->Name()
                                            << " " << Describe(b) << " overlap " << where;
            }
        }
    }

    // Every shown lock label of `panel` (an object named `label` with a text) stays off the picture
    // beside it (its sibling named `picture`).
    void ExpectLabelsOffTheirPictures(const std::string& panel, const std::string& label, const std::string& picture,
                                      const std::string& where) {
        BasePanel* p = Shown(panel);
        ASSERT_NE(p, nullptr);
        int shown = 0;
        for (engine::UiText* t : p->Owner().GetComponentsInChildren<engine::UiText>()) {
            if (t->Owner().Name() != label || t->Text().empty() || !t->Owner().Parent()) continue;
            engine::SceneObject* pic = t->Owner().Parent()->Find(picture);
            ASSERT_NE(pic, nullptr) << label << " has no " << picture << " beside it";
            ++shown;
            EXPECT_FALSE(Overlap(t->Owner().GetComponent<engine::RectTransform>()->CanvasRect(),
                                 pic->GetComponent<engine::RectTransform>()->CanvasRect()))
                << panel << ": the lock label \"" << t->Text() << "\" covers its picture " << where;
        }
        EXPECT_GT(shown, 0) << panel << " shows no " << label << " " << where;
    }

    // The truck on the field, in canvas units, from its sprites through the main camera.
    engine::Rect TruckOnCanvas() {
        engine::SceneObject* root = Gm().CarRoot.Get();
        EXPECT_NE(root, nullptr);
        engine::Camera* camera = engine::Camera::Main(World());
        EXPECT_NE(camera, nullptr);
        if (!root || !camera) return {};
        const engine::Vec2 viewport = engine::UiSystem::Of(World())->ViewportSize();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (engine::SpriteRenderer* s : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
            for (engine::Vec2 corner : s->WorldCorners()) {
                const engine::Vec2 c = Canvas().ViewportToCanvas(camera->WorldToScreen(corner, viewport));
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
        }
        EXPECT_LT(x0, x1) << "the truck has no sprite";
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// The panels a returning player opens from the main screen, each laid over it.
const char* const kMenuScreens[] = {"TruckPanel", "LevelPanel",  "FarmPanel",    "SetUpPanel",
                                    "AboutPanel", "ShopPanel",   "CarSkinPanel", "CheckInPanel",
                                    "RadioPanel", "OfflinePanel", "RewardPanel", "MapPanel",
                                    "AlbumPanel"};

TEST_F(LayoutTest, TheMainScreenKeepsItsButtonsApartAndClearOfTheTruck) {
    BootPlayer(false);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        const std::string where = std::string("in ") + shape.name;
        ExpectButtonsApartAndInside("MainPanel", where);
        EXPECT_FALSE(Overlap(RectOf("MainPanel", "BtnStart"), TruckOnCanvas()))
            << "the start button covers the truck " << where;
        ExpectLabelsOffTheirPictures("MainPanel", "TxtWeaponLock", "ImgWeapon", where);
    }
    // The album's badge sits on the corner of its button, clear of the button beside it.
    pellorin::GameServices::Of(World()).Album().Meet(pellorin::AlbumData::AnimalKey(0, 1));
    pellorin::GameServices::Of(World()).Album().Commit();
    Shown("MainPanel")->RefreshPanel();
    Frames(2);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        engine::SceneObject* badge = Shown("MainPanel")->Owner().Find("BtnGroup/BtnCollection/ImgAlbumNew");
        ASSERT_NE(badge, nullptr);
        ASSERT_TRUE(badge->ActiveInHierarchy()) << "no badge for a newly met animal";
        const engine::Rect b = badge->GetComponent<engine::RectTransform>()->CanvasRect();
        EXPECT_TRUE(Overlap(b, RectOf("MainPanel", "BtnCollection"))) << Describe(b) << " in " << shape.name;
        EXPECT_FALSE(Overlap(b, RectOf("MainPanel", "BtnMap"))) << Describe(b) << " in " << shape.name;
        EXPECT_FALSE(Overlap(b, RectOf("MainPanel", "BtnStart"))) << Describe(b) << " in " << shape.name;
    }
}

TEST_F(LayoutTest, EveryMenuScreenKeepsItsButtonsApartAndInside) {
    BootPlayer(true);
    std::vector<std::string> screens(std::begin(kMenuScreens), std::end(kMenuScreens));
    screens.push_back("WeaponPanel");
    for (const std::string& screen : screens) {
        Ui().OpenPanel(screen);
        Frames(30);  // the sliding screens and pop-ups have arrived
        for (const WindowShape& shape : kShapes) {
            UseWindow(shape);
            ExpectButtonsApartAndInside(screen, std::string("in ") + shape.name);
            // The basket is still locked for this player.
            if (screen == "WeaponPanel")
                ExpectLabelsOffTheirPictures(screen, "TxtLock", "ImgWeapon", std::string("in ") + shape.name);
        }
        Ui().ClosePanel(screen);
        Frames(20);
    }
    // The quit question over the main screen.
    screens::GoBack(World(), [] {});
    Frames(30);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        ExpectButtonsApartAndInside("ShowDialogPanel_2Btn", std::string("in ") + shape.name);
    }
}

// At each of the player's text sizes, in both languages, every text a menu screen shows (its own and
// those it sets while it runs) keeps to its box: larger text grows only where there is room.
TEST_F(LayoutTest, EveryMenuScreensTextsKeepToTheirBoxesAtEveryTextSize) {
    if (!engine::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
    for (const char* language : {"zh", "en"}) {
        lang = language;
        app.reset();
        BootPlayer(true);
        std::vector<std::string> screens(std::begin(kMenuScreens), std::end(kMenuScreens));
        screens.push_back("WeaponPanel");
        for (const std::string& screen : screens) {
            Ui().OpenPanel(screen);
            Frames(30);
            for (float scale : {1.0f, 1.25f, 1.5f}) {
                engine::UiSystem::Of(World())->SetTextScale(scale);
                Frames(1);
                for (engine::UiText* t : Shown(screen)->Owner().GetComponentsInChildren<engine::UiText>()) {
                    if (!t->Owner().ActiveInHierarchy() || t->Text().empty()) continue;
                    auto* rt = t->Owner().GetComponent<engine::RectTransform>();
                    if (!rt) continue;
                    const engine::Vec2 box = rt->Size();
                    // Measured against the same text at the normal size: what already overflowed (a
                    // little, as the template check allows) may take that room, and no more.
                    engine::TextSettings own = t->Settings();
                    const engine::TextLayout normal = engine::LayoutText(t->Text(), own, box);
                    const engine::TextLayout& shown = t->CurrentLayout();
                    EXPECT_LE(shown.width, std::max(box.x, normal.width) + 0.5f)
                        << language << " " << screen << "/" << t->Owner().Name() << " \"" << t->Text() << "\" at "
                        << scale * 100 << " %";
                    EXPECT_LE(shown.height, std::max(box.y, normal.height) + 0.5f)
                        << language << " " << screen << "/" << t->Owner().Name() << " \"" << t->Text() << "\" at "
                        << scale * 100 << " %";
                    if (scale > 1.0f && box.x > normal.width * 2.0f && box.y > normal.height * 2.0f && !own.bestFit)
                        EXPECT_GT(shown.fontSize, normal.fontSize)
                            << screen << "/" << t->Owner().Name() << ": a roomy text grows";
                }
            }
            engine::UiSystem::Of(World())->SetTextScale(1.0f);
            Ui().ClosePanel(screen);
            Frames(20);
        }
    }
}

TEST_F(LayoutTest, TheLevelItsPauseMenuAndItsSettlementLeaveTheWeaponButtonFree) {
    BootPlayer(true);
    PlayLevel(3);
    Frames(30);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        const std::string where = std::string("in ") + shape.name;
        ExpectButtonsApartAndInside("GamePanel", where);
        ASSERT_TRUE(Active("GamePanel", "BtnWeapon")) << "the level shows no weapon button";
        const engine::Rect badge = RectOf("GamePanel", "DoubleBonus1");
        for (const char* plate : {"ScorePlate", "HpPlate", "SliderProgress", "BtnPause"})
            EXPECT_FALSE(Overlap(badge, RectOf("GamePanel", plate))) << "the x2 badge covers " << plate << " " << where;
    }
    screens::GoBack(World(), [] {});
    Frames(30);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        ExpectButtonsApartAndInside("PausePanel", std::string("in ") + shape.name);
    }
    screens::GoBack(World(), [] {});
    Frames(5);
    Gm().GetLogicController()->SettleGame(true);
    Frames(120);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        const std::string where = std::string("in ") + shape.name;
        ExpectButtonsApartAndInside("SettlementPanel", where);
        for (engine::Button* b : ButtonsOf("SettlementPanel"))
            EXPECT_FALSE(Overlap(b->Owner().GetComponent<engine::RectTransform>()->CanvasRect(),
                                 RectOf("GamePanel", "BtnWeapon")))
                << "the settlement's " << b->Owner().Name() << " covers the level's weapon button " << where;
    }
}

}  // namespace

namespace {
// The farm screen's speech bubbles at their widest (the longest line a bubble wraps at), each clear of
// the gold bar, the back and shop buttons, and inside the canvas; the shop's bubble points at the shop.
class FarmBubbleLayout : public LayoutTest {};

TEST_F(FarmBubbleLayout, TheFarmsBubblesStayClearOfTheBarsAndButtonsAndTheShopsPointsAtTheShop) {
    BootPlayer(false);
    Ui().OpenPanel("FarmPanel");
    Frames(2);
    auto* farm = Ui().GetShownPanel<FarmPanel>();
    ASSERT_TRUE(farm);
    // Three lines at the bubble's width: more than the longest line in either language needs.
    const std::string longest = "农场农场农场农场农场农场农场农场农场农场农场农场农场";
    for (DialogBox* b : {farm->DialogBoxTruck.Get(), farm->DialogBoxCharacter.Get(), farm->DialogBoxShop.Get()}) {
        ASSERT_TRUE(b);
        b->Owner().SetActive(true);
        b->Replace(longest, 60.0f);
    }
    Frames(30);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        const engine::Rect canvas = CanvasBounds();
        const engine::Rect gold = RectOf("GoldPanel", "GoldRoot");
        for (DialogBox* b : {farm->DialogBoxTruck.Get(), farm->DialogBoxCharacter.Get(), farm->DialogBoxShop.Get()}) {
            SCOPED_TRACE(b->Owner().Name() + " in " + shape.name);
            const engine::Rect r = b->ImgBG->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
            EXPECT_TRUE(r.x >= canvas.x && r.x + r.w <= canvas.x + canvas.w && r.y >= canvas.y &&
                        r.y + r.h <= canvas.y + canvas.h)
                << Describe(r) << " leaves the canvas " << Describe(canvas);
            EXPECT_FALSE(Overlap(r, gold)) << Describe(r) << " lies under the gold bar " << Describe(gold);
            for (const char* button : {"BtnMain", "BtnShop"})
                EXPECT_FALSE(Overlap(r, RectOf("FarmPanel", button))) << Describe(r) << " covers " << button;
        }
        // The shop's tail (the bubble's lower side) stands over the shop button.
        const engine::Rect shopBubble = farm->DialogBoxShop->ImgBG->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Rect shop = RectOf("FarmPanel", "BtnShop");
        EXPECT_GT(shopBubble.y, shop.y + shop.h * 0.5f) << "the shop's bubble is above the shop";
        EXPECT_GT(shopBubble.x + shopBubble.w, shop.x + shop.w * 0.5f) << "the shop's bubble reaches over the shop";
    }
}
}  // namespace

namespace {
// The truck lesson's card: its words stay below its truck picture, in both languages, and its hand
// rests on the upgrade button, not on the garage's level line above it.
class TruckLessonLayout : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TruckLessonLayout, TheWordsStayOffTheTruckAndTheHandOnTheButton) {
    lang = GetParam();
    BootPlayer(false);
    pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData()->Main_2 = true;
    NewTutorialPanel* lesson = NewTutorialPanel::Open(World());
    ASSERT_TRUE(lesson);
    lesson->InitMain_2();
    ASSERT_TRUE(Press(NewTutorialPanel::panelName, "BtnTruck"));
    Frames(10);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        SCOPED_TRACE(shape.name);
        const engine::Rect words = RectOf(NewTutorialPanel::panelName, "TxtInfo");
        const engine::Rect truck = RectOf(NewTutorialPanel::panelName, "ImgTruckMain");
        EXPECT_FALSE(Overlap(words, truck)) << Describe(words) << " runs over the truck " << Describe(truck);
        const engine::Rect button = RectOf(NewTutorialPanel::panelName, "BtnUpgradeTruck");
        ASSERT_TRUE(lesson->ImgHand && lesson->ImgHand->Owner().ActiveInHierarchy());
        const engine::Rect hand = lesson->ImgHand->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
        const float tip = hand.y;  // the finger points down
        EXPECT_LT(tip, button.y + button.h) << "the hand's finger rests on the label above the button " << Describe(hand)
                                            << " " << Describe(button);
        EXPECT_GT(tip, button.y) << "the finger is below the button " << Describe(hand) << " " << Describe(button);
    }
}
INSTANTIATE_TEST_SUITE_P(Languages, TruckLessonLayout, ::testing::Values("zh", "en"));
}  // namespace

namespace {
// The farm lessons' hand points down at the card's buy button from below the gold bar, not from under it.
class FarmLessonLayout : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FarmLessonLayout, TheHandRestsOnTheBuyButtonClearOfTheGoldBar) {
    const std::string which = GetParam();
    BootPlayer(false);
    User().AddGold(100000.0f);
    if (which != "Farm_1") {
        ASSERT_EQ(pellorin::GameServices::Of(World()).GetGameFarm().BuyAnimal(User(), 0, 1), StoreReceipt::successed);
    }
    Ui().OpenPanel("FarmPanel");
    Frames(2);
    NewTutorialPanel* lesson = NewTutorialPanel::Open(World());
    ASSERT_TRUE(lesson);
    if (which == "Farm_1") lesson->InitFarm_1();
    if (which == "Farm_2") lesson->InitFarm_2();
    if (which == "Farm_4") lesson->InitFarm_4();
    Frames(10);
    ASSERT_TRUE(lesson->CurrentLesson() && lesson->CurrentLesson()->Name() == which);
    for (const WindowShape& shape : kShapes) {
        UseWindow(shape);
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(lesson->ImgHand && lesson->ImgHand->Owner().ActiveInHierarchy());
        const engine::Rect hand = lesson->ImgHand->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
        // The hand bobs upwards by its tween's height at most.
        const engine::Rect raised{hand.x, hand.y, hand.w, hand.h + 20.0f};
        const engine::Rect gold = RectOf("GoldPanel", "GoldRoot");
        EXPECT_FALSE(Overlap(raised, gold)) << Describe(hand) << " lies under the gold bar " << Describe(gold);
        engine::Button* buy = nullptr;
        for (engine::Button* b : lesson->CurrentLesson()->GetComponentsInChildren<engine::Button>())
            if (b->Owner().Name() == "BtnBuy" && b->Owner().ActiveInHierarchy() && !buy) buy = b;
        ASSERT_TRUE(buy);
        const engine::Rect button = buy->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
        EXPECT_TRUE(hand.y > button.y && hand.y < button.y + button.h)
            << "the finger " << Describe(hand) << " is not on the buy button " << Describe(button);
    }
}
INSTANTIATE_TEST_SUITE_P(Lessons, FarmLessonLayout, ::testing::Values("Farm_1", "Farm_2", "Farm_4"));
}  // namespace
