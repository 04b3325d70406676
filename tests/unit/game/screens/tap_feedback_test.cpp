// Refused taps: every locked or unaffordable thing shakes and says why in one bubble that goes after two
// seconds; a new bubble replaces the one showing; the truck and skin in use wear the green card.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GoldStore.h"
#include "game/screens/menus/CarSkinPanel.h"
#include "game/screens/menus/FarmPanel.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/menus/LevelPanel.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/menus/WeaponPanel.h"
#include "game/settings/GameSetting.h"
#include "game/settings/PrizeSettings.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

namespace {

class TapFeedbackTest : public MenusFixture {
  protected:
    // Bubbles of every screen that are showing now.
    std::vector<DialogBox*> Speaking() {
        std::vector<DialogBox*> out;
        for (DialogBox* b : World().FindComponents<DialogBox>(true))
            if (b->isShow()) out.push_back(b);
        return out;
    }
    std::string SharedText() {
        TapFeedback* f = TapFeedback::Find(World());
        DialogBox* b = f ? f->SharedBubble() : nullptr;
        return b && b->TxtContent ? b->TxtContent->Text() : "<no bubble>";
    }
    int FramesFor(float seconds) { return int(seconds * 60.0f) + 1; }
    void CloseMenus() {
        for (const char* p : {"TruckPanel", "WeaponPanel", "LevelPanel", "CarSkinPanel", "FarmPanel"})
            Ui().ClosePanel(p);
        if (!Ui().IsShown("MainPanel")) Ui().OpenPanel("MainPanel");
        Frames(20);
    }
    template <class T>
    T* OpenPanel(const char* name) {
        Ui().OpenPanel(name);
        Frames(20);
        return dynamic_cast<T*>(Shown(name));
    }
};

struct RefusedTap {
    const char* what;
    // Opens what is needed and returns the button to tap.
    std::function<engine::Button*()> open;
    std::function<std::string()> says;
};

}  // namespace

TEST_F(TapFeedbackTest, EveryRefusedTapShakesAndSaysWhyInOneBubble) {
    ASSERT_NE(BootToMain(), nullptr);
    const auto& skills = (*pellorin::SkillManager::Of(World())).GetAllSkils();
    ASSERT_EQ(skills.size(), 3u);
    // The test store: truck skin 1 is the third check-in's prize, skin 3 a radio event's, skin 2 the
    // sixth check-in's; the basket unlocks at level 6.
    const auto skinTile = [this](int index) -> engine::Button* {
        auto* truck = OpenPanel<TruckPanel>("TruckPanel");
        if (!truck || truck->truckItems.size() <= size_t(index)) return nullptr;
        return truck->truckItems[size_t(index)]->Owner().GetComponent<engine::Button>();
    };
    const std::vector<RefusedTap> cases = {
        {"the weapon button without a weapon",
         [this] { return Find<engine::Button>("MainPanel", "BtnWeapon"); },
         [&] { return "第" + std::to_string(skills[1].UnlockLevel + 1) + "关解锁"; }},
        {"a locked level on the level select",
         [this]() -> engine::Button* {
             auto* levels = OpenPanel<LevelPanel>("LevelPanel");
             return levels ? levels->buttons.at(4)->Owner().GetComponent<engine::Button>() : nullptr;
         },
         [] { return std::string("通过第4关解锁"); }},
        {"the truck upgrade without gold",
         [this]() -> engine::Button* {
             User().SetGold(3.0f);
             auto* truck = OpenPanel<TruckPanel>("TruckPanel");
             return truck ? truck->BtnUpgradeTruck.Get() : nullptr;
         },
         [this] {
             const float price = float(pellorin::GameServices::Of(World()).GetGoldStore().Setting().carLevel.at(1).price);
             return "还差 " + std::to_string(int(price) - 3) + " 金币";
         }},
        {"a skin of the check-in", [&] { return skinTile(1); }, [] { return std::string("签到第3天获得"); }},
        {"a skin of the radio", [&] { return skinTile(3); }, [] { return std::string("农场广播活动中获得"); }},
        {"the locked basket",
         [this]() -> engine::Button* {
             User().UnlockSkill(1);
             (*pellorin::SkillManager::Of(World())).ChangeSkill(1);
             auto* weapon = OpenPanel<WeaponPanel>("WeaponPanel");
             return weapon ? weapon->WeaponItems.at(1)->Owner().GetComponent<engine::Button>() : nullptr;
         },
         [&] { return "第" + std::to_string(skills[2].UnlockLevel + 1) + "关解锁"; }},
        {"the pat's size without gold",
         [this]() -> engine::Button* {
             User().SetGold(0.0f);
             auto* weapon = OpenPanel<WeaponPanel>("WeaponPanel");
             return weapon ? weapon->BtnUpgradeSize.Get() : nullptr;
         },
         [this] {
             auto* weapon = dynamic_cast<WeaponPanel*>(Shown("WeaponPanel"));
             return screens::GoldShortText(weapon ? weapon->curPriceSize : -1.0f, 0.0f);
         }},
        {"a skin the garage does not have yet",
         [this]() -> engine::Button* {
             auto* garage = OpenPanel<CarSkinPanel>("CarSkinPanel");
             return garage ? garage->productItems.at(2)->BtnEquip.Get() : nullptr;
         },
         [] { return std::string("签到第6天获得"); }},
        {"a farm animal without gold",
         [this]() -> engine::Button* {
             User().SetGold(0.0f);
             Ui().ClosePanel("MainPanel");
             auto* farm = OpenPanel<FarmPanel>("FarmPanel");
             if (!farm) return nullptr;
             for (auto& row : farm->UIAnimals)
                 if (row && row->isUnlock && row->prize > 0.0f) return row->BtnBuy.Get();
             return nullptr;
         },
         [this] {
             auto* farm = dynamic_cast<FarmPanel*>(Shown("FarmPanel"));
             for (auto& row : farm->UIAnimals)
                 if (row && row->isUnlock && row->prize > 0.0f) return screens::GoldShortText(row->prize, 0.0f);
             return std::string("<no row>");
         }},
    };

    for (const RefusedTap& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Button* button = c.open();
        ASSERT_NE(button, nullptr);
        const bool disabled = !button->Interactable();
        ASSERT_TRUE(button->Click());
        Frames(FramesFor(DialogBox::kScaleSeconds));
        EXPECT_EQ(SharedText(), c.says());
        // One bubble speaks, the shared one, above the tapped thing.
        const auto speaking = Speaking();
        ASSERT_EQ(speaking.size(), 1u);
        EXPECT_EQ(speaking[0], TapFeedback::Find(World())->SharedBubble());
        // A switched-off button refuses without running its click.
        if (disabled) {
            EXPECT_FALSE(button->Press());
        }
        // The tapped thing shakes (the weapon button shakes its picture).
        auto& tweens = engine::TweenSystem::Of(World());
        engine::SceneObject* shaken = &button->Owner();
        if (auto* main = dynamic_cast<MainPanel*>(Shown("MainPanel")); main && button->Owner().Name() == "BtnWeapon")
            shaken = &main->ImgWeapon->Owner();
        EXPECT_TRUE(tweens.IsTweening(shaken));
        // Gone after two seconds (and its shrink).
        Frames(FramesFor(TapFeedback::kSeconds + DialogBox::kScaleSeconds * 2));
        EXPECT_TRUE(Speaking().empty());
        EXPECT_FALSE(TapFeedback::Find(World())->SharedBubble()->Owner().ActiveSelf());
        CloseMenus();
    }
}

TEST_F(TapFeedbackTest, TheMapAndTheAlbumOpenTheirScreensAndRefusedTapsReplaceEachOther) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    // No "coming soon" is left: each button opens its screen, whose close button comes back.
    for (const auto& [button, screen] : {std::pair{"BtnMap", "MapPanel"}, std::pair{"BtnCollection", "AlbumPanel"}}) {
        ASSERT_TRUE(Press("MainPanel", button)) << button;
        Frames(FramesFor(DialogBox::kScaleSeconds));
        EXPECT_TRUE(Ui().IsShown(screen)) << button;
        EXPECT_FALSE(Ui().IsShown("MainPanel")) << button;
        EXPECT_FALSE(main->DialogBoxMap->isShow());
        EXPECT_FALSE(main->DialogBoxCollection->isShow());
        ASSERT_TRUE(Press(screen, "BtnClose")) << screen;
        Frames(2);
        ASSERT_TRUE(Ui().IsShown("MainPanel")) << "back from " << screen;
    }

    // A refused tap speaks in the shared bubble, and the same tap again starts a fresh two seconds.
    ASSERT_TRUE(Press("MainPanel", "BtnWeapon"));
    Frames(FramesFor(1.0f));
    ASSERT_TRUE(Press("MainPanel", "BtnWeapon"));
    Frames(FramesFor(1.5f));
    EXPECT_EQ(Speaking().size(), 1u) << "the second tap starts a fresh two seconds";
    Frames(FramesFor(1.0f));
    EXPECT_TRUE(Speaking().empty());
}

TEST_F(TapFeedbackTest, TheMaxedUpgradeSaysSoAndTheThingsInUseWearTheGreenCard) {
    ASSERT_NE(BootToMain(), nullptr);
    const int last = int(pellorin::GameServices::Of(World()).GetGoldStore().Setting().carLevel.size()) - 1;
    User().SetCarId(last);
    User().SetGold(1e6f);
    ASSERT_TRUE(Press("MainPanel", "BtnTruck"));
    Frames(20);
    auto* truck = dynamic_cast<TruckPanel*>(Shown("TruckPanel"));
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(truck->BtnUpgradeTruck->Click());
    Frames(1);
    EXPECT_EQ(SharedText(), "已经满级啦");
    EXPECT_EQ(User().CarLevelId(), last);

    const int inUse = User().CurCarSkinId();
    for (auto& item : truck->truckItems) {
        auto* card = item->Owner().GetComponent<engine::UiImage>();
        EXPECT_EQ(card->Sprite(), item->curSkin.id == inUse ? screens::kCardInUseSprite : screens::kCardSprite)
            << item->curSkin.name;
    }
    // Equipping another skin moves the mark.
    User().UnlockCarSkin(2);
    truck->RefreshPanel();
    ASSERT_TRUE(truck->truckItems[2]->Owner().GetComponent<engine::Button>()->Press());
    EXPECT_EQ(truck->truckItems[2]->Owner().GetComponent<engine::UiImage>()->Sprite(), screens::kCardInUseSprite);
    EXPECT_EQ(truck->truckItems[size_t(inUse)]->Owner().GetComponent<engine::UiImage>()->Sprite(),
              screens::kCardSprite);
}

TEST_F(TapFeedbackTest, SkinReasonsFollowThePrizeSettings) {
    GameSetting setting;
    auto checkIn = std::make_shared<CheckInSetting>();
    checkIn->prizes.resize(4);
    checkIn->prizes[3].type = Prize::PrizeType::CarSkin;
    checkIn->prizes[3].productId = 5;
    auto events = std::make_shared<EventPrizeSetting>();
    events->prizes.resize(1);
    events->prizes[0].type = Prize::PrizeType::CarSkin;
    events->prizes[0].productId = 7;
    // A gold prize of the same product id is no skin.
    checkIn->prizes[0].productId = 7;
    setting.checkInSetting = checkIn;
    setting.eventPrizeSetting = events;
    EXPECT_EQ(screens::SkinUnlockText(setting, 5), "签到第4天获得");
    EXPECT_EQ(screens::SkinUnlockText(setting, 7), "农场广播活动中获得");
    EXPECT_EQ(screens::SkinUnlockText(setting, 9), "敬请期待");
    EXPECT_EQ(screens::SkinUnlockText(GameSetting{}, 5), "敬请期待");
    // The gold still missing is rounded up, never "0".
    EXPECT_EQ(screens::GoldShortText(40.5f, 40.0f), "还差 1 金币");
    EXPECT_EQ(screens::GoldShortText(15.0f, 3.0f), "还差 12 金币");
    EXPECT_EQ(screens::GoldShortText(12000.0f, 0.0f), "还差 12K 金币");
}

TEST_F(TapFeedbackTest, TheGoldPlateOpensTheShopAndTheTruckCardTheGarage) {
    ASSERT_NE(BootToMain(), nullptr);
    auto* gold = dynamic_cast<GoldPanel*>(Shown("GoldPanel"));
    ASSERT_NE(gold, nullptr);
    // The stored gold shows at once on the first opening, it does not count up as if just earned.
    EXPECT_EQ(gold->TxtGold->Text(), ProjectHelper::ShowNumber(std::trunc(User().Gold()), true));
    ASSERT_TRUE(Press("GoldPanel", "GoldRoot"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("ShopPanel"));
    ASSERT_TRUE(Press("ShopPanel", "BtnBG"));
    Frames(2);
    EXPECT_FALSE(Ui().IsShown("ShopPanel"));
    ASSERT_TRUE(Ui().IsShown("GoldPanel"));

    ASSERT_TRUE(Press("MainPanel", "TruckCard"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("CarSkinPanel"));
    // With the garage over the main screen, the plate does not open the shop over it.
    EXPECT_TRUE(Press("GoldPanel", "GoldRoot"));
    Frames(2);
    EXPECT_FALSE(Ui().IsShown("ShopPanel"));
    ASSERT_TRUE(Press("CarSkinPanel", "BtnBG"));
    Frames(2);

    // Away from the main screen the plate does not react.
    Ui().ClosePanel("MainPanel");
    Ui().OpenPanel("FarmPanel");
    Frames(5);
    EXPECT_FALSE(Press("GoldPanel", "GoldRoot"));
    EXPECT_FALSE(Ui().IsShown("ShopPanel"));
}

namespace {
// OBJECT's rectangle in viewport pixels (min, max).
std::pair<engine::Vec2, engine::Vec2> ViewportBox(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    engine::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    if (!canvas) return {lo, hi};
    for (const engine::Vec2& c : rect->CanvasCorners()) {
        const engine::Vec2 p = canvas->CanvasToViewport(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}
bool Overlap(const std::pair<engine::Vec2, engine::Vec2>& a, const std::pair<engine::Vec2, engine::Vec2>& b) {
    return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
}
}  // namespace

// The bubble of a locked level stays off the level the player can play: above the tapped button when
// that hides nothing to press, below it (its tail turned up) when above would cover the open level.
TEST_F(TapFeedbackTest, ALockedLevelsBubbleLeavesTheOpenLevelInSight) {
    ASSERT_NE(BootToMain(), nullptr);
    struct Case {
        int32_t unlocked;  // the highest open level (from 0)
        size_t tapped;     // the locked level tapped
        bool tailUp;
    };
    // Level 8 has only locked levels above it; level 5 has the open level 2 there.
    for (const Case c : {Case{1, 7, false}, Case{1, 4, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.tapped + 1));
        User().UnlockLevel(0, c.unlocked);
        auto* levels = OpenPanel<LevelPanel>("LevelPanel");
        ASSERT_NE(levels, nullptr);
        ASSERT_GE(levels->buttons.size(), 6u);
        engine::SceneObject& open = levels->buttons.at(size_t(c.unlocked))->Owner();
        engine::SceneObject& tapped = levels->buttons.at(c.tapped)->Owner();
        ASSERT_TRUE(tapped.GetComponent<engine::Button>()->Click());
        Frames(3);
        DialogBox* bubble = TapFeedback::Of(World()).SharedBubble();
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(bubble->isShow());
        ASSERT_NE(bubble->ImgBG, nullptr);
        const auto box = ViewportBox(bubble->ImgBG->Owner());
        EXPECT_FALSE(Overlap(box, ViewportBox(open))) << "the bubble hides the open level";
        EXPECT_FALSE(Overlap(box, ViewportBox(tapped))) << "the bubble hides the level it speaks of";
        EXPECT_EQ(bubble->ImgBG->Owner().LocalScale().y < 0.0f, c.tailUp);
        Frames(FramesFor(TapFeedback::kSeconds + 0.5f));
        CloseMenus();
    }
}
