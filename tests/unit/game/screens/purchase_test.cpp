/*
 * Drives the truck, weapon and garage screens as a player would, then checks that the profile,
 * gold, texts, events and the screens behind them agree. The helpers boot to the main screen and
 * open a screen from it; a test then sets gold or levels on the profile and presses a button or
 * calls its handler. Two kinds of update matter for the order of steps: button states are read
 * after a few frames, while levels or skins written straight to the profile are mostly followed by
 * RefreshPanel before the texts are read. The two plain TESTs check static text builders and need
 * no world.
 */
#include <cmath>
#include <optional>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Translation.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ProjectHelper.h"
#include "game/economy/GameServices.h"
#include "game/economy/GoldStore.h"
#include "game/screens/menus/CarSkinPanel.h"
#include "game/screens/menus/TruckPanel.h"
#include "game/screens/menus/WeaponPanel.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SkillSettings.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

namespace {
class Purchases : public MenusFixture {
  protected:
    // Returns null when booting, the press or the cast fails, so callers must assert on the result
    // before using it. The 20 frames let the opening slide finish; the closing test relies on the
    // panel being at rest by then.
    TruckPanel* OpenTruck() {
        if (!BootToMain()) return nullptr;
        if (!Press("MainPanel", "BtnTruck")) return nullptr;
        Frames(20);
        return dynamic_cast<TruckPanel*>(Shown("TruckPanel"));
    }
    WeaponPanel* OpenWeapon() {
        if (!BootToMain()) return nullptr;
        // The weapon is unlocked before the screen opens, so its tile is built as owned and its
        // upgrades can be tested at once.
        User().UnlockSkill(1);
        if (!Press("MainPanel", "BtnWeapon")) return nullptr;
        Frames(20);
        return dynamic_cast<WeaponPanel*>(Shown("WeaponPanel"));
    }
    std::string WeaponPrice(const char* button) {
        auto* b = Find<engine::Button>("WeaponPanel", button);
        auto* t = b ? ScriptUtils::GetChildComponetScript<engine::UiText>(&b->Owner(), "TxtPrice") : nullptr;
        return t ? t->Text() : "<none>";
    }
};
}  // namespace

TEST_F(Purchases, TruckUpgradeWhenTheGoldSufficesUpdatesTheMainScreen) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    const GoldStoreSetting& store = pellorin::GameServices::Of(World()).GetGoldStore().Setting();
    const int before = User().CarLevelId();
    // Bound before the purchase on purpose: worked out from the profile afterwards, the index
    // would point one level further on.
    const CarLevel& next = store.carLevel.at(size_t(before + 1));
    // Level ids count from 0 and the screen counts from 1: id 0 reads "1", and after the purchase
    // id 1 reads "2".
    EXPECT_EQ(Text("TruckPanel", "TxtLv"), std::to_string(before + 1));
    EXPECT_EQ(Text("TruckPanel", "TxtPrice"), std::to_string(next.price));
    // Five gold above the price, so the 5 left at the end proves that exactly the price was
    // charged.
    User().SetGold(float(next.price) + 5.0f);
    // The button's state follows the gold only as frames run; asked for right after SetGold it
    // could still show the old balance.
    Frames(2);
    EXPECT_TRUE(truck->BtnUpgradeTruck->Interactable());
    ASSERT_TRUE(Press("TruckPanel", "BtnUpgradeTruck"));
    EXPECT_EQ(User().CarLevelId(), before + 1);
    EXPECT_FLOAT_EQ(User().Gold(), 5.0f);
    // The purchase must reach the preference store as well as the profile in memory, or the level
    // would not outlast the session.
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().Get("CarId_Test").has_value(), true);
    // No frame has run since the press, so the main screen has to be redrawn, and its truck set
    // moving, within the purchase itself.
    EXPECT_EQ(Text("MainPanel", "TxtCarHp"), std::to_string(next.capacity));
    EXPECT_EQ(Text("TruckPanel", "TxtLv"), std::to_string(before + 2));
    auto* main = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(engine::TweenSystem::Of(World()).IsTweening(main->UpgradeTruck->Children().front()));
    // The events carry the new zero-based id, not the number on the screen: going from id 0 to 1
    // sends "Car UpgradeLv 1" while the screen reads "2".
    EXPECT_TRUE(HasEvent("engine", "Car UpgradeLv " + std::to_string(before + 1)));
    EXPECT_TRUE(HasEvent("attribution_game", "Car UpgradeLv " + std::to_string(before + 1)));
    EXPECT_TRUE(HasEvent("attribution", "event_6"));
}

TEST_F(Purchases, TruckUpgradeIsRefusedWithoutGoldAndAtTheLastLevel) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    const int before = User().CarLevelId();
    User().SetGold(0.0f);
    Frames(2);
    // The disabled button is only the first barrier; the handler and the store are tried
    // separately below, since each has to refuse by itself.
    EXPECT_FALSE(truck->BtnUpgradeTruck->Interactable());
    // Called as the button would be: the store refuses and nothing changes.
    truck->BtnUpgradeTruckOnClick();
    EXPECT_EQ(User().CarLevelId(), before);
    EXPECT_FLOAT_EQ(User().Gold(), 0.0f);
    EXPECT_FALSE(HasEvent("attribution", "event_6"));
    // Asking the store directly shows the reason for the refusal, which the handler does not
    // return.
    EXPECT_EQ(pellorin::GameServices::Of(World()).GetGoldStore().BuyCarLevel(User(), before + 1, 1), StoreReceipt::notEnoughGold);
    // A level the truck has already is a repeat, whatever the gold.
    User().SetGold(1e9f);
    EXPECT_EQ(pellorin::GameServices::Of(World()).GetGoldStore().BuyCarLevel(User(), before, 1), StoreReceipt::repeat);
    EXPECT_FLOAT_EQ(User().Gold(), 1e9f);

    // Levels are indexed from 0, so the last valid id is the size less one, and there is no entry
    // after it to take a price from.
    const int last = int(pellorin::GameServices::Of(World()).GetGoldStore().Setting().carLevel.size()) - 1;
    User().SetCarId(last);
    // The level was written straight to the profile, with no purchase to redraw the panel, so the
    // texts are refreshed by hand.
    truck->RefreshPanel();
    EXPECT_EQ(Text("TruckPanel", "TxtLv"), "Max");
    EXPECT_EQ(Text("TruckPanel", "TxtPrice"), "∞");
    // With 1e9 gold in hand a refusal here can only come from the level limit, and neither level
    // nor gold may move.
    truck->BtnUpgradeTruckOnClick();
    EXPECT_EQ(User().CarLevelId(), last);
    EXPECT_FLOAT_EQ(User().Gold(), 1e9f);
}

TEST_F(Purchases, TheTruckScreenSaysWhatTheNextLevelAdds) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    const GoldStoreSetting& store = pellorin::GameServices::Of(World()).GetGoldStore().Setting();
    // These three assertions pin the settings that the literal text below is built from; if the
    // table is retuned, they fail first and point at the cause.
    ASSERT_EQ(User().CarLevelId(), 0);
    ASSERT_EQ(store.carLevel.at(0).capacity, 30);
    ASSERT_EQ(store.carLevel.at(1).capacity, 40);
    EXPECT_EQ(Text("TruckPanel", "TxtCapacityGain"), "容量 30 → 40");
    // Bought, the line moves on to the level after.
    User().SetGold(float(store.carLevel.at(1).price));
    Frames(2);
    ASSERT_TRUE(Press("TruckPanel", "BtnUpgradeTruck"));
    // The old target has become the current value, so 40 moves to the left of the arrow and the
    // capacity of id 2 takes its place.
    EXPECT_EQ(Text("TruckPanel", "TxtCapacityGain"),
              "容量 40 → " + std::to_string(store.carLevel.at(2).capacity));
    // At the last level only the capacity is left to tell.
    User().SetCarId(int(store.carLevel.size()) - 1);
    truck->RefreshPanel();
    EXPECT_EQ(Text("TruckPanel", "TxtCapacityGain"), "容量 " + std::to_string(store.carLevel.back().capacity));
}

TEST(TruckGainText, ReadsInTheShownLanguage) {
    struct Case {
        engine::Language lang;
        std::optional<int32_t> next;
        const char* text;
    };
    // An empty next stands for the last level: the arrow and the second number disappear and only
    // the current capacity is written.
    const Case cases[] = {
        {engine::Language::Chinese, 40, "容量 30 → 40"},
        {engine::Language::English, 40, "Capacity 30 → 40"},
        {engine::Language::English, std::nullopt, "Capacity 30"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(engine::SetLanguage(c.lang, PELLORIN_TEST_LOCALE_DIR), "");
        EXPECT_EQ(TruckPanel::CapacityGainText(30, c.next), c.text);
    }
    // The language is set for the process, not for one test, and other tests here compare Chinese
    // texts, so Chinese is put back at the end.
    engine::SetLanguage(engine::Language::Chinese, PELLORIN_TEST_LOCALE_DIR);
}

// The level passed equals countMax, so a single value is expected and no arrow. With constantMax
// at 1.0 the base values come out unchanged: 1.2 is written as 120% and 8.0 as 8 seconds, without
// a decimal.
TEST(WeaponGainText, SizeAsAPercentageDurationInSecondsNothingForAOneLevelTrack) {
    SkillSizeProduct size;
    size.countMax = 10;
    size.size = 1.2f;
    size.sizeCurve.constantMax = 1.0f;
    SkillDurationProduct duration;
    duration.countMax = 10;
    duration.duration = 8.0f;
    duration.durationCurve.constantMax = 1.0f;
    EXPECT_EQ(WeaponPanel::SizeGainText(size, 10), "尺寸 120%");
    EXPECT_EQ(WeaponPanel::DurationGainText(duration, 10), "时长 8秒");
    // A track whose countMax is 1 has no level left to sell, so it yields no line at all, unlike a
    // longer track at its limit, which still states its value.
    SkillSizeProduct one = size;
    one.countMax = 1;
    SkillDurationProduct none = duration;
    none.countMax = 1;
    EXPECT_EQ(WeaponPanel::SizeGainText(one, 1), "");
    EXPECT_EQ(WeaponPanel::DurationGainText(none, 1), "");
}

TEST_F(Purchases, TheWeaponScreenNamesTheWeaponAndSaysWhatTheNextLevelsGive) {
    WeaponPanel* weapon = OpenWeapon();
    ASSERT_NE(weapon, nullptr);
    SkillManager& skills = (*pellorin::SkillManager::Of(World()));
    const GameSetting& setting = pellorin::GameServices::Of(World()).GetGameSetting();
    // The pat (size 1.2 growing to 1.6-fold at level 10, 8 s doubling): levels 1 to 2.
    ASSERT_EQ(User().CurSkillId(), 1);
    EXPECT_EQ(Text("WeaponPanel", "TxtWeaponName"), "拍子");
    EXPECT_EQ(Text("WeaponPanel", "TxtWeaponDesc"), setting.WeaponOf(1)->description);
    const SkillProduct& pat = skills.GetSkill(1);
    // The base values are asserted first because the percentages and seconds below are worked out
    // from them.
    ASSERT_FLOAT_EQ(pat.sizeProduct.size, 1.2f);
    ASSERT_FLOAT_EQ(pat.durationProduct.duration, 8.0f);
    // The growth spreads evenly over the nine steps from level 1 to 10. One step of size is 0.6 /
    // 9, so 1.2 * 1.0667 = 1.28, or 128%.
    EXPECT_EQ(Text("WeaponPanel", "TxtSizeGain"), "尺寸 120% → 128%");
    // Doubling over nine steps adds 1/9 at level 2: 8 * 1.1111 = 8.89, written with one decimal as
    // 8.9.
    EXPECT_EQ(Text("WeaponPanel", "TxtDurationGain"), "时长 8秒 → 8.9秒");
    // What the line promises is what the weapon gets.
    User().UpgradeSkillSize(1);
    weapon->RefreshPanel();
    // Rounded to whole percent as the text is, so that float error in 1.28 cannot fail the
    // comparison.
    EXPECT_EQ(std::lround(skills.SkillScale(1) * 100.0f), 128);
    // At the limit only the value is left.
    while (skills.Levels(1).durationLv < pat.durationProduct.countMax) User().UpgradeSkillDuration(1);
    weapon->RefreshPanel();
    // Twice the base of 8 at the last level, with no arrow because nothing follows.
    EXPECT_EQ(Text("WeaponPanel", "TxtDurationGain"), "时长 16秒");

    // The swipe: its name and line, and no upgrade tracks to speak of.
    ASSERT_TRUE(User().ApplySkill(0));
    weapon->RefreshPanel();
    EXPECT_EQ(Text("WeaponPanel", "TxtWeaponName"), setting.WeaponOf(0)->title);
    EXPECT_EQ(Text("WeaponPanel", "TxtWeaponDesc"), setting.WeaponOf(0)->description);
    EXPECT_EQ(Text("WeaponPanel", "TxtSizeGain"), "");
    EXPECT_EQ(Text("WeaponPanel", "TxtDurationGain"), "");
}

TEST_F(Purchases, OnlyOwnedSkinsAreEquippedFromTheTruckScreen) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    const auto& skins = pellorin::GameServices::Of(World()).GetGoldStore().Setting().carSkins;
    // The tiles stand in the order of the skin table, which lets the same index be used for both
    // below.
    ASSERT_EQ(truck->truckItems.size(), skins.size());
    const int start = User().CurCarSkinId();
    UITruckItem* other = truck->truckItems[2].Get();
    ASSERT_TRUE(other->isLock);
    EXPECT_EQ(other->ImgTruck->Sprite(), skins[2].UIlockImage);
    // The press itself succeeds on a locked tile; it is the tile's click code that declines to
    // equip, so the skin in use and the large picture are checked afterwards.
    ASSERT_TRUE(other->Owner().GetComponent<engine::Button>()->Press());
    EXPECT_EQ(User().CurCarSkinId(), start);
    EXPECT_EQ(truck->ImgTruckMain->Sprite(), skins[size_t(start)].UIImage);

    User().UnlockCarSkin(2);
    truck->RefreshPanel();
    // The same tile pointer is used across RefreshPanel, so the refresh has to update the existing
    // tiles and not replace them.
    EXPECT_FALSE(other->isLock);
    ASSERT_TRUE(other->Owner().GetComponent<engine::Button>()->Press());
    EXPECT_EQ(User().CurCarSkinId(), 2);
    EXPECT_EQ(truck->ImgTruckMain->Sprite(), skins[2].UIImage);
}

TEST_F(Purchases, ClosingByTheBackgroundSlidesTheMenuBackFirst) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    auto* main = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_NE(main, nullptr);
    // The opening slide must have ended, otherwise the closing movement would start from somewhere
    // in between.
    EXPECT_FLOAT_EQ(truck->PanelRoot->AnchoredPosition().y, truck->PanelRootYOpen);
    ASSERT_TRUE(Press("TruckPanel", "BtnBG"));
    // Three frames are part of the way: the panel is still shown while the menu buttons are
    // already moving. By frame 18 the panel is gone and the buttons rest at BtnGroupY.
    Frames(3);
    EXPECT_TRUE(Ui().IsShown("TruckPanel"));
    EXPECT_GT(main->BtnGroup->AnchoredPosition().y, 0.0f);
    Frames(15);
    EXPECT_FALSE(Ui().IsShown("TruckPanel"));
    EXPECT_FLOAT_EQ(main->BtnGroup->AnchoredPosition().y, main->BtnGroupY);
}

TEST_F(Purchases, WeaponScreenShowsATileForEveryWeaponAfterTheSwipe) {
    WeaponPanel* weapon = OpenWeapon();
    ASSERT_NE(weapon, nullptr);
    const auto& skills = (*pellorin::SkillManager::Of(World())).GetAllSkils();
    ASSERT_EQ(skills.size(), 3u);
    // Skill 0, the swipe, gets no tile, so tile i shows skill i + 1: three skills make two tiles.
    ASSERT_EQ(weapon->WeaponItems.size(), 2u);
    UIWeaponItem* pat = weapon->WeaponItems[0].Get();
    UIWeaponItem* basket = weapon->WeaponItems[1].Get();
    EXPECT_EQ(pat->curSkill.id, 1);
    EXPECT_FALSE(pat->isLock);
    EXPECT_FALSE(pat->TxtLock->Owner().ActiveSelf());
    EXPECT_TRUE(basket->isLock);
    EXPECT_EQ(basket->ImgWeapon->Sprite(), skills[2].UILockImage);
    EXPECT_TRUE(basket->TxtLock->Owner().ActiveSelf());
    // UnlockLevel counts from 0 and the text from 1, so a stored 4 would be shown as level 5.
    EXPECT_EQ(basket->TxtLock->Text(), "第" + std::to_string(skills[2].UnlockLevel + 1) + "关");
    // A locked weapon is not equipped.
    ASSERT_TRUE(basket->Owner().GetComponent<engine::Button>()->Press());
    EXPECT_EQ(User().CurSkillId(), 1);
}

TEST_F(Purchases, WeaponUpgradesBuyRefuseForGoldAndStopAtTheLimit) {
    WeaponPanel* weapon = OpenWeapon();
    ASSERT_NE(weapon, nullptr);
    SkillManager& skills = (*pellorin::SkillManager::Of(World()));
    const SkillProduct& pat = skills.GetSkill(1);

    // Bought when the gold suffices.
    // The shown price is cut to whole gold; the button lights up only for what the store charges.
    const float price = pellorin::GameServices::Of(World()).GetGoldStore().RealPrice(pat.sizeProduct, 2);
    EXPECT_EQ(WeaponPrice("BtnUpgradeSize"), std::to_string(skills.GetSkillSizePrice(1)));
    // Picks the highest whole balance that is still too small. For a price of 150.4 that is 150,
    // equal to the price shown yet not enough; for exactly 150 it is 149.
    User().SetGold(std::floor(price) - (std::floor(price) == price ? 1.0f : 0.0f));
    Frames(2);
    EXPECT_FALSE(weapon->BtnUpgradeSize->Interactable());
    User().SetGold(price);
    Frames(2);
    EXPECT_TRUE(weapon->BtnUpgradeSize->Interactable());
    ASSERT_TRUE(Press("WeaponPanel", "BtnUpgradeSize"));
    // Weapon levels start at 1, unlike the truck's ids, so the first purchase gives 2 and the text
    // shows the level without adding one.
    EXPECT_EQ(skills.Levels(1).sizeLv, 2);
    EXPECT_FLOAT_EQ(User().Gold(), 0.0f);
    EXPECT_EQ(Text("WeaponPanel", "TxtSizeLv"), "2");
    EXPECT_TRUE(HasEvent("engine", "Weapon 1 SizeLv 2"));
    EXPECT_TRUE(HasEvent("attribution_game", "Weapon 1 SizeLv 2"));

    // Refused without gold: nothing changes and no event is sent.
    Frames(2);
    EXPECT_FALSE(weapon->BtnUpgradeDuration->Interactable());
    // The handler is called past the disabled button, so that the refusal is seen to come from the
    // purchase and not from the button.
    weapon->BtnUpgradeDurationOnClick();
    EXPECT_EQ(skills.Levels(1).durationLv, 1);
    EXPECT_EQ(skills.BuySkillDurationLv(1), StoreReceipt::notEnoughGold);
    EXPECT_FALSE(HasEvent("engine", "Weapon 1 DurationLv 2"));

    // At the limit the texts say so and the button stays enabled, but buys nothing.
    while (skills.Levels(1).sizeLv < pat.sizeProduct.countMax) User().UpgradeSkillSize(1);
    weapon->RefreshPanel();
    EXPECT_EQ(Text("WeaponPanel", "TxtSizeLv"), "Max");
    EXPECT_EQ(WeaponPrice("BtnUpgradeSize"), "∞");
    // Plenty of gold rules out a refusal for lack of it, so the limit alone must stop the
    // purchase, and the balance has to stay whole.
    User().SetGold(1e9f);
    Frames(2);
    EXPECT_TRUE(weapon->BtnUpgradeSize->Interactable());
    ASSERT_TRUE(Press("WeaponPanel", "BtnUpgradeSize"));
    EXPECT_EQ(skills.Levels(1).sizeLv, pat.sizeProduct.countMax);
    EXPECT_FLOAT_EQ(User().Gold(), 1e9f);
    EXPECT_EQ(skills.BuySkillSizeLv(1), StoreReceipt::limit);
}

TEST_F(Purchases, GarageEquipsOwnedSkinsOnlyAndTellsAboutNonDefaultOnes) {
    BootToMain();
    Ui().OpenPanel(CarSkinPanel::panelName);
    Frames(2);
    auto* garage = dynamic_cast<CarSkinPanel*>(Shown(CarSkinPanel::panelName));
    ASSERT_NE(garage, nullptr);
    const auto& skins = pellorin::GameServices::Of(World()).GetGoldStore().Setting().carSkins;
    ASSERT_EQ(garage->productItems.size(), skins.size());
    const int def = pellorin::GameServices::Of(World()).GetGameSetting().userDefault.carSkinId;
    CarSkinProductItem* used = garage->productItems[size_t(def)].Get();
    CarSkinProductItem* locked = garage->productItems[1].Get();
    // The default skin must not be skin 1, or the used and the locked tile would be one and the
    // same.
    ASSERT_NE(def, 1);
    EXPECT_EQ(used->TxtEquip->Text(), "正在使用");
    EXPECT_EQ(locked->TxtEquip->Text(), "尚未拥有");
    EXPECT_EQ(locked->TxtName->Text(), skins[1].name);

    locked->BtnEquipOnClick();
    EXPECT_EQ(User().CurCarSkinId(), def);
    // Equipping the default skin again must send no event; event_9 is expected only once another
    // skin is put on.
    used->BtnEquipOnClick();
    EXPECT_FALSE(HasEvent("attribution", "event_9"));

    // A skin won elsewhere (a prize) shows on the open garage by itself.
    User().UnlockCarSkin(1);
    // Neither a frame nor a refresh comes between the unlock and this check, so the tile has to be
    // rewritten while the profile reports its change.
    EXPECT_EQ(locked->TxtEquip->Text(), "使用");
    locked->BtnEquipOnClick();
    EXPECT_EQ(User().CurCarSkinId(), 1);
    EXPECT_EQ(locked->TxtEquip->Text(), "正在使用");
    // One equip rewrites two tiles: the new skin's and that of the skin it replaces.
    EXPECT_EQ(used->TxtEquip->Text(), "使用");
    EXPECT_TRUE(HasEvent("attribution", "event_9"));
    // The main screen's truck picture follows the skin in use, told by nobody but the profile.
    auto* main = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ImgTruck->Sprite(), skins[1].UIImage);
}

// The main screen hears of the profile while it is shown, and only then: a weapon equipped on the weapon
// screen shows on it at once (its own periodic redraw has not run yet), and a closed main screen is
// no longer on the list.
TEST_F(Purchases, TheMainScreenFollowsTheWeaponEquippedOnTheWeaponScreenWhileShown) {
    WeaponPanel* weapon = OpenWeapon();
    ASSERT_NE(weapon, nullptr);
    auto* main = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_NE(main, nullptr);
    const auto& skills = pellorin::SkillManager::Of(World())->GetAllSkils();
    User().UnlockSkill(2);
    EXPECT_EQ(main->ImgWeapon->Sprite(), skills[1].UIImage) << "owning it does not equip it";
    UIWeaponItem* basket = weapon->WeaponItems[1].Get();
    ASSERT_NE(basket, nullptr);
    ASSERT_EQ(basket->curSkill.id, 2);
    basket->ItemOnClick();
    ASSERT_EQ(User().CurSkillId(), 2);
    EXPECT_EQ(main->ImgWeapon->Sprite(), skills[2].UIImage);

    GameServices& game = GameServices::Of(World());
    // The count is compared before and after, not with a fixed number, because other parts may
    // listen too. Closing must remove exactly one listener and reopening add exactly one, so that
    // repeated visits do not pile them up.
    const size_t listening = game.OnProfileChanged.Count();
    Ui().ClosePanel("MainPanel");
    EXPECT_EQ(game.OnProfileChanged.Count(), listening - 1);
    Ui().OpenPanel("MainPanel");
    EXPECT_EQ(game.OnProfileChanged.Count(), listening);
}

// The gold counter redraws on the store's report alone (it has no timer of its own), whichever screen
// spent or earned the gold, and stops listening when it closes.
TEST_F(Purchases, TheGoldCounterFollowsAPurchaseOnAnotherScreen) {
    TruckPanel* truck = OpenTruck();
    ASSERT_NE(truck, nullptr);
    // Taken before the purchase and kept, as the level id moves on once the upgrade is bought.
    const CarLevel& next = pellorin::GameServices::Of(World()).GetGoldStore().Setting().carLevel.at(size_t(User().CarLevelId() + 1));
    GoldStore& store = pellorin::GameServices::Of(World()).GetGoldStore();
    // Credits the difference that brings the balance to price + 1234 whatever it was: with 100 in
    // hand and a price of 500, 1634 is credited, and 1234 remains after the upgrade. It goes
    // through the store because the counter listens to the store's OnGoldChanged.
    store.Credit(User(), float(next.price) + 1234.0f - User().Gold());
    Frames(30);
    EXPECT_EQ(Text("GoldPanel", "TxtGold"), ProjectHelper::ShowNumber(float(next.price) + 1234.0f, true));
    ASSERT_TRUE(Press("TruckPanel", "BtnUpgradeTruck"));
    Frames(30);
    EXPECT_EQ(Text("GoldPanel", "TxtGold"), ProjectHelper::ShowNumber(1234.0f, true));

    const size_t listening = store.OnGoldChanged.Count();
    Ui().ClosePanel("GoldPanel");
    EXPECT_EQ(store.OnGoldChanged.Count(), listening - 1);
}
