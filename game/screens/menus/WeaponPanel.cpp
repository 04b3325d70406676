/*
 * Shows the equipped weapon with its two upgrade tracks and a row of tiles for choosing another.
 * The profile holds which weapon is equipped, and ChangeWeapon is the one place that reads it back
 * and redraws the details, so tile taps and upgrade taps both end there. It also stores the prices
 * and maximum flags that RefreshBtnUpgrade compares with the gold many times a second while the
 * panel is open. Purchases go through SkillManager, and a refused one is explained at the button
 * that was tapped.
 */
#include "game/screens/menus/WeaponPanel.h"

#include <cmath>
#include <cstdlib>


#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/ProjectHelper.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/economy/GoldStore.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/common/ScreenFeedback.h"
#include "game/screens/common/ScreenWidgets.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SkillSettings.h"
#include "game/ui/UIManager.h"
#include "game/weapons/SkillManager.h"
#include "engine/ui/Translation.h"

namespace pellorin {

// ---------------------------------------------------------------- UIWeaponItem

void UIWeaponItem::Awake() {
    // The button sits on the tile's own object, so the whole tile takes the tap.
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(engine::Event<>::Handler([this] { ItemOnClick(); }));
    ImgWeapon = ScriptUtils::GetChildComponetScript<engine::UiImage>(&Owner(), "ImgWeapon");
    TxtLock = ScriptUtils::GetChildComponetScript<engine::UiText>(&Owner(), "TxtLock");
}

// Keeps a copy of the product: its id is what a tap equips and what ChangeWeapon compares to find
// the tile in use. Tiles are reused, so the lock text is switched both ways and disappears once
// the weapon is owned. An UnlockLevel of 4 reads as level 5.
void UIWeaponItem::SetData(const SkillProduct& Skill, bool locked) {
    curSkill = Skill;
    isLock = locked;
    screens::SetPicture(ImgWeapon.Get(), locked ? Skill.UILockImage : Skill.UIImage);
    if (TxtLock) {
        TxtLock->Owner().SetActive(locked);
        if (locked)
            TxtLock->SetText(screens::FormatText(engine::Tr(kLockFormat), {std::to_string(Skill.UnlockLevel + 1)}));
    }
}

void UIWeaponItem::SetInUse(bool inUse) {
    // Marks the image on the tile's own object, the card, and leaves the weapon picture in
    // ImgWeapon alone.
    screens::MarkInUse(GetComponent<engine::UiImage>(), inUse);
}

// Plays the equip sound for locked and owned tiles alike; a locked one also says which level
// unlocks it.
void UIWeaponItem::ItemOnClick() {
    screens::PlayEquip(GetWorld());
    if (isLock)
        screens::Refuse(GetWorld(), &Owner(),
                        screens::FormatText(engine::Tr(screens::kLevelUnlockFormat), {std::to_string(curSkill.UnlockLevel + 1)}));
    // The profile equips only a weapon the player owns.
    SkillManager::Of(GetWorld(), "the menu screens").ChangeSkill(curSkill.id);
    // Runs after ChangeSkill, because the panel's handler reads the equipped weapon back from the
    // profile. If the equip did not take, the screen goes on showing the weapon that is really in
    // use.
    if (OnClickHandler) OnClickHandler();
}

// ---------------------------------------------------------------- WeaponPanel

void WeaponPanel::InitPanel() {
    BtnUpgradeSize = AddButtonEvent("BtnUpgradeSize", [this] { BtnUpgradeSizeOnClick(); });
    BtnUpgradeDuration = AddButtonEvent("BtnUpgradeDuration", [this] { BtnUpgradeDurationOnClick(); });
    // The handler reads the price and the maximum flag when the tap comes, not now, so it speaks
    // of the weapon and level last shown by ChangeWeapon.
    if (BtnUpgradeSize)
        BtnUpgradeSize->onRefused.Add(engine::Event<>::Handler(
            [this] { RefuseUpgrade(BtnUpgradeSize.Get(), curPriceSize, sizeMax); }));
    if (BtnUpgradeDuration)
        BtnUpgradeDuration->onRefused.Add(engine::Event<>::Handler(
            [this] { RefuseUpgrade(BtnUpgradeDuration.Get(), curPriceDuration, durationMax); }));
    // Both upgrade buttons have a child named TxtPrice, so the search starts at the button itself;
    // a search from the panel could not tell the two apart.
    if (BtnUpgradeSize)
        TxtPriceSize =
            ScriptUtils::GetChildComponetScript<engine::UiText>(&BtnUpgradeSize->Owner(), "TxtPrice");
    if (BtnUpgradeDuration)
        TxtPriceDuration =
            ScriptUtils::GetChildComponetScript<engine::UiText>(&BtnUpgradeDuration->Owner(), "TxtPrice");
    TxtLvSize = GetChildComponentByName<engine::UiText>("TxtSizeLv");
    TxtLvDuration = GetChildComponentByName<engine::UiText>("TxtDurationLv");
    TxtSizeGain = GetChildComponentByName<engine::UiText>("TxtSizeGain");
    TxtDurationGain = GetChildComponentByName<engine::UiText>("TxtDurationGain");
    TxtWeaponName = GetChildComponentByName<engine::UiText>("TxtWeaponName");
    TxtWeaponDesc = GetChildComponentByName<engine::UiText>("TxtWeaponDesc");
    ImgWeaponMain = GetChildComponentByName<engine::UiImage>("ImgWeaponMain");
    WeaponItemGroup = ScriptUtils::FindTheChildNode(&Owner(), "WeaponItemGroup");
    PanelRoot = GetChildComponentByName<engine::RectTransform>("PanelRoot");
    UpgradeWeapon = ScriptUtils::FindTheChildNode(&Owner(), "UpgradeWeapon");
    AddButtonEvent("BtnBG", [this] { BtnBGOnclick(); });
    AddButtonEvent("BtnClose", [this] { BtnBGOnclick(); });
    // Starts with no tiles; RefreshWeaponItems builds them as it needs them.
    WeaponItems.clear();
}

void WeaponPanel::Open() {
    BasePanel::Open();
    // Checks the gold every 0.02 seconds, about 50 times a second. The id is kept in affordInvoke_
    // so that Close can stop the check.
    screens::RestartRepeating(GetWorld(), this, affordInvoke_, kAffordCheckSeconds,
                              [this] { RefreshBtnUpgrade(); });
    PanelRootTween(false);
}

void WeaponPanel::Close() {
    BasePanel::Close();
    screens::StopRepeating(GetWorld(), affordInvoke_);
}

// The order matters: the tiles must exist before ChangeWeapon can mark the one in use, and
// ChangeWeapon must set the prices and maximum flags before RefreshBtnUpgrade compares them with
// the gold.
void WeaponPanel::RefreshPanel() {
    RefreshWeaponItems();
    ChangeWeapon();
    RefreshBtnUpgrade();
}

void WeaponPanel::RefreshWeaponItems() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const auto& skills = SkillManager::Of(GetWorld(), "the menu screens").GetAllSkils();
    const auto& owned = gm.Profile().SkillsLevel();
    // The swipe (product 0) is always at hand and gets no tile.
    for (size_t index = 1; index < skills.size(); ++index) {
        // Product 1 belongs to tile 0, product 2 to tile 1 and so on. A first refresh with three
        // products adds two tiles, and later refreshes find them in the list and only renew their
        // data.
        if (WeaponItems.size() < index) {
            if (!WeaponItemGroup) return;
            UIWeaponItem* item = screens::AddTile<UIWeaponItem>(GetWorld(), WeaponItemPrefab,
                                                                WeaponItemGroup.Get(), "WeaponPanel");
            // Stops instead of going on to the next product, because a skipped entry would shift
            // the later tiles away from their index - 1 places.
            if (!item) return;
            WeaponItems.emplace_back(item);
        }
        UIWeaponItem* item = WeaponItems[index - 1].Get();
        // A tile that no longer exists keeps its place in the list, so the ones after it still
        // match their products.
        if (!item) continue;
        item->SetData(skills[index], !owned.Contains(skills[index].id));
        // The tile holds a single handler, so registering again on every refresh replaces it and
        // does not pile up calls.
        item->RegisterOnClickHandler([this] { ChangeWeapon(); });
    }
}

// Redraws everything that depends on the equipped weapon. It takes no argument on purpose of the
// caller's choice: the weapon is whatever the profile says at this moment, which suits both a tile
// tap and a finished upgrade.
void WeaponPanel::ChangeWeapon() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    SkillManager& skills = SkillManager::Of(GetWorld(), "the menu screens");
    const int32_t id = gm.Profile().CurSkillId();
    const SkillProduct& product = skills.GetSkill(id);
    const SkillLvData levels = skills.Levels(id);
    // The price the store will charge, not the skill manager's whole-number price: with a price of
    // 40.5 a balance of 40 must not light the button up for a purchase the store then refuses.
    GoldStore& store = gm.GetGoldStore();
    // Asks for the level after the current one, the one a tap would buy: at size level 2 this is
    // the price of level 3.
    curPriceSize = store.RealPrice(product.sizeProduct, levels.sizeLv + 1);
    curPriceDuration = store.RealPrice(product.durationProduct, levels.durationLv + 1);
    // Fills one track's price and level and returns whether the track is full. At level 5 of 5 the
    // texts read "∞" and "Max"; at level 4 of 5 they show the cost and 4. The result is returned
    // even when the texts are absent, since the button logic needs it.
    auto show = [](engine::UiText* price, engine::UiText* lv, float cost, int32_t level, int32_t countMax) {
        const bool max = level >= countMax;
        if (price) price->SetText(max ? "∞" : ProjectHelper::ShowNumber(cost, true));
        if (lv) lv->SetText(max ? "Max" : ProjectHelper::ShowNumber(level, true));
        return max;
    };
    sizeMax =
        show(TxtPriceSize.Get(), TxtLvSize.Get(), curPriceSize, levels.sizeLv, product.sizeProduct.countMax);
    durationMax = show(TxtPriceDuration.Get(), TxtLvDuration.Get(), curPriceDuration, levels.durationLv,
                       product.durationProduct.countMax);
    if (TxtSizeGain) TxtSizeGain->SetText(SizeGainText(product.sizeProduct, levels.sizeLv));
    if (TxtDurationGain) TxtDurationGain->SetText(DurationGainText(product.durationProduct, levels.durationLv));
    // The weapon's own name and line; a weapon whose settings give none goes by its product name.
    const AbstractSkillSetting* setting = gm.GetGameSetting().WeaponOf(id);
    // Only the title has a fallback; a weapon without a description gets an empty line, which also
    // clears the text of the weapon shown before.
    const std::string title = setting && !setting->title.empty() ? setting->title : product.name;
    if (TxtWeaponName) TxtWeaponName->SetText(engine::Tr(title));
    if (TxtWeaponDesc) TxtWeaponDesc->SetText(setting && !setting->description.empty() ? engine::Tr(setting->description) : "");
    screens::SetPicture(ImgWeaponMain.Get(), product.UIImage);
    // Goes through every tile, so the one equipped before loses its mark in the same pass that
    // marks the new one.
    for (auto& ref : WeaponItems)
        if (UIWeaponItem* item = ref.Get()) item->SetInUse(item->curSkill.id == id);
}

namespace {
// A whole number, or one decimal where it matters ("8", "8.9").
std::string Tenths(float value) {
    // Rounds to whole tenths first, so the carry comes out right: 8.94 becomes 89 and reads "8.9",
    // while 8.96 becomes 90 and reads "9".
    const long tenths = std::lround(double(value) * 10.0);
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(std::labs(tenths % 10));
    return s;
}

std::string Gain(const char* gainFormat, const char* format, const std::string& now, const std::string& next,
                 bool max) {
    // The last level has no next value to promise, so the format with one placeholder is used and
    // next is dropped.
    if (max) return screens::FormatText(engine::Tr(format), {now});
    return screens::FormatText(engine::Tr(gainFormat), {now, next});
}
}  // namespace

// Multiplies the level's factor by the track's base size and rounds to a whole percentage: a
// factor of 1.2 on a size of 1.5 gives 180. Both values are worked out before Gain picks a format,
// so the factor for level + 1 is asked for at the last level too.
std::string WeaponPanel::SizeGainText(const SkillSizeProduct& track, int32_t level) {
    if (track.countMax <= 1) return "";
    auto percent = [&track](int32_t n) {
        return std::to_string(std::lround(double(track.CalcSizeDiscount_WhichNum(n) * track.size) * 100.0));
    };
    return Gain(kSizeGainFormat, kSizeFormat, percent(level), percent(level + 1), level >= track.countMax);
}

// Works like the size line, but in seconds through Tenths: a factor of 1.25 on a duration of 5
// gives 6.25, shown as "6.3".
std::string WeaponPanel::DurationGainText(const SkillDurationProduct& track, int32_t level) {
    if (track.countMax <= 1) return "";
    auto seconds = [&track](int32_t n) { return Tenths(track.CalcDurationDiscount_WhichNum(n) * track.duration); };
    return Gain(kDurationGainFormat, kDurationFormat, seconds(level), seconds(level + 1), level >= track.countMax);
}

void WeaponPanel::RefuseUpgrade(engine::Button* button, float price, bool max) {
    if (!button) return;
    // The maximum is tested first, because a full track has no next level to buy and missing gold
    // would be the wrong reason.
    screens::Refuse(GetWorld(), &button->Owner(),
                    max ? std::string(screens::kMaxLevel)
                        : screens::GoldShortText(price, GameServices::Of(GetWorld()).Profile().Gold()));
}

// Reads only the gold afresh; the prices and flags are those of the last ChangeWeapon. With a
// price of 40.5, a balance of 40 leaves the button off and 41 switches it on.
void WeaponPanel::RefreshBtnUpgrade() {
    const float gold = GameServices::Of(GetWorld()).Profile().Gold();
    // A maxed track keeps its button enabled: tapping it only says so with the purchase sound.
    if (BtnUpgradeSize) BtnUpgradeSize->SetInteractable(gold >= curPriceSize || sizeMax);
    if (BtnUpgradeDuration) BtnUpgradeDuration->SetInteractable(gold >= curPriceDuration || durationMax);
}

void WeaponPanel::BtnUpgradeSizeOnClick() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const int32_t id = gm.Profile().CurSkillId();
    SkillManager& skills = SkillManager::Of(GetWorld(), "the menu screens");
    if (skills.BuySkillSizeLv(id) == StoreReceipt::successed) {
        // The level is read after the purchase, so the tracked name carries the level just
        // reached.
        screens::TrackClick("Weapon " + std::to_string(id) + " SizeLv " +
                            std::to_string(skills.Levels(id).sizeLv));
        if (UpgradeWeapon) ReplayBursts(UpgradeWeapon.Get());
    } else {
        // A full track whose button stayed enabled ends up here as well, and sizeMax then selects
        // the maximum-level message.
        RefuseUpgrade(BtnUpgradeSize.Get(), curPriceSize, sizeMax);
    }
    screens::PlayPurchase(GetWorld());
    // Comes last, because it overwrites curPriceSize and sizeMax, which the refusal above still
    // needs as they were when the player tapped.
    ChangeWeapon();
}

// The same steps as for the size track, with the duration's own price, flag and button. The weapon
// id comes from the profile at the time of the tap, so the upgrade goes to the equipped weapon.
void WeaponPanel::BtnUpgradeDurationOnClick() {
    GameServices& gm = GameServices::Of(GetWorld(), "the menu screens");
    const int32_t id = gm.Profile().CurSkillId();
    SkillManager& skills = SkillManager::Of(GetWorld(), "the menu screens");
    if (skills.BuySkillDurationLv(id) == StoreReceipt::successed) {
        screens::TrackClick("Weapon " + std::to_string(id) + " DurationLv " +
                            std::to_string(skills.Levels(id).durationLv));
        if (UpgradeWeapon) ReplayBursts(UpgradeWeapon.Get());
    } else {
        RefuseUpgrade(BtnUpgradeDuration.Get(), curPriceDuration, durationMax);
    }
    screens::PlayPurchase(GetWorld());
    ChangeWeapon();
}

// Serves both the background and the close button. It only starts the slide and does not call
// Close itself.
void WeaponPanel::BtnBGOnclick() {
    screens::PlayClose(GetWorld());
    PanelRootTween(true);
}

void WeaponPanel::PanelRootTween(bool close) {
    // Slides to y = -1300 when closing and to 0 when opening, in 0.2 seconds with the template
    // values. The close flag and the panel's class name go along so that SlideSheet knows which
    // panel is leaving.
    screens::SlideSheet(GetWorld(), PanelRoot.Get(), close ? PanelRootYClose : PanelRootYOpen, kSlideSeconds,
                        close, ClassNameOf<WeaponPanel>());
}

}  // namespace pellorin
