/*
 * Reads the settings files into one bundle and then compares them with each other, stopping at the
 * first disagreement with an engine::AssetError. LoadSettingsBundle picks the paths, reads the
 * five assets through one SettingsLoadContext and hands both to CheckBundle, which asks that same
 * context for the file behind an asset pointer when it reports a problem. The checks treat store
 * ids as list positions and compare them with the size of the list they point into. The
 * single-asset loaders go through LoadOne with a context of their own and skip these cross-checks.
 */
#include "game/settings/SettingsLoader.h"

#include <algorithm>

#include "game/settings/BackgroundCheck.h"
#include "game/settings/EndlessLevels.h"

namespace pellorin {

std::string SettingsFiles::GameSetting(bool isTest) {
    return isTest ? "settings/game_setting_test.json" : "settings/game_setting.json";
}
std::string SettingsFiles::CitySetting(bool isTest) {
    return isTest ? "settings/city_setting_test.json" : "settings/city_setting.json";
}
std::string SettingsFiles::GoldStoreSetting(bool isTest) {
    return isTest ? "settings/gold_store_setting_test.json" : "settings/gold_store_setting.json";
}
std::string SettingsFiles::UIPrefabSetting() {
    return "settings/ui_prefab_setting.json";
}
std::string SettingsFiles::AudioSetting() {
    return "settings/audio_setting.json";
}

namespace {

// Reports a disagreement between assets by throwing. The asset pointer is what the context looks
// the file name up by, so it has to come from a load through this same ctx; path is the place
// inside that file, such as "/userDefault/carLvId". Being [[noreturn]], it lets the code after a
// check rely on the tested condition, as the farm check does when it indexes the store list.
[[noreturn]] void Mismatch(const SettingsLoadContext& ctx, const void* asset, const std::string& path,
                           const std::string& problem) {
    throw engine::AssetError(ctx.FileOf(asset), path, problem);
}

// Builds the tail of a message: Count(3, "entries of carLevel", "a.json") gives "3 entries of
// carLevel in a.json".
std::string Count(size_t n, const char* what, const std::string& file) {
    return std::to_string(n) + " " + what + " in " + file;
}

// The settings assets refer to each other by ids and list positions; check them once at load so a
// bad id is reported here instead of failing in the middle of a level or a screen.
void CheckBundle(const SettingsBundle& b, const SettingsLoadContext& ctx) {
    // These dereferences need the game and store settings loaded and the item settings present
    // inside the game settings. The UI and audio settings take no part in the checks.
    const GameSetting& game = *b.gameSetting;
    const GoldStoreSetting& store = *b.goldStoreSetting;
    // An error is reported at the asset that holds the reference, so the store's file is put into
    // the message text to show both sides of the disagreement.
    const std::string storeFile = ctx.FileOf(b.goldStoreSetting.get());
    const GameItemsManager& items = *game.gameitems;

    // Levels are positions in the store list: with 3 entries, 2 is the highest that passes and 3
    // is refused. An empty list refuses even level 0. The size is cast to int32_t so that the
    // comparison stays signed.
    if (game.userDefault.carLvId >= int32_t(store.carLevel.size()))
        Mismatch(ctx, b.gameSetting.get(), "/userDefault/carLvId",
                 "truck level " + std::to_string(game.userDefault.carLvId) + " does not exist (" +
                     Count(store.carLevel.size(), "entries of carLevel", storeFile) + ")");
    if (game.userDefault.carSkinId >= int32_t(store.carSkins.size()))
        Mismatch(ctx, b.gameSetting.get(), "/userDefault/carSkinId",
                 "truck skin " + std::to_string(game.userDefault.carSkinId) + " does not exist (" +
                     Count(store.carSkins.size(), "entries of carSkins", storeFile) + ")");

    // Product 0 is the weapon of every drag (the swipe, when there is one); each weapon needs a
    // product of its own.
    for (const auto& w : game.weapons)
        if (w->type == "Swipe" && w->ProductId != 0)
            Mismatch(ctx, w.get(), "/ProductId", "the swipe must be weapon product 0");
    // Product 0 must be taken whatever the weapon's type: a configuration without a swipe passes
    // as long as another weapon has ProductId 0.
    if (!game.WeaponOf(0))
        Mismatch(ctx, b.gameSetting.get(), "/weapons", "no weapon is weapon product 0 (the weapon of every drag)");
    for (size_t i = 0; i < game.weapons.size(); ++i) {
        const AbstractSkillSetting* s = game.weapons[i].get();
        // The range is tested before uniqueness, so a product outside the store is reported as
        // missing and not as a duplicate.
        if (s->ProductId >= int32_t(store.skills.size()))
            Mismatch(ctx, s, "/ProductId",
                     "weapon product " + std::to_string(s->ProductId) + " does not exist (" +
                         Count(store.skills.size(), "entries of skills", storeFile) + ")");
        // The lookup gives one weapon for a product, so getting a different object than this entry
        // means that two entries claim the same product. If entries 1 and 2 both carry ProductId 1
        // and the lookup returns entry 1, the error names "/weapons/2". Object addresses are
        // compared, not contents.
        if (game.WeaponOf(s->ProductId) != s)
            Mismatch(ctx, b.gameSetting.get(), "/weapons/" + std::to_string(i),
                     "weapon product " + std::to_string(s->ProductId) + " already has a weapon");
    }

    // Here the enemy's ProductId is tested against the store's animals. The city loop below tests
    // it again as a position in the animal list of each farm that has animals.
    for (const auto& enemy : items.enemies)
        if (enemy->ProductId >= int32_t(store.farmAnimal.size()))
            Mismatch(ctx, enemy.get(), "/ProductId",
                     "farm animal " + std::to_string(enemy->ProductId) + " does not exist (" +
                         Count(store.farmAnimal.size(), "entries of farmAnimal", storeFile) + ")");

    const CheckInSetting& checkIn = *game.checkInSetting;
    // A productId is compared with the skin list just for CarSkin prizes; other prize types are
    // passed over. The event prizes below follow the same rule.
    for (size_t i = 0; i < checkIn.prizes.size(); ++i)
        if (checkIn.prizes[i].type == Prize::PrizeType::CarSkin &&
            checkIn.prizes[i].productId >= int32_t(store.carSkins.size()))
            Mismatch(ctx, game.checkInSetting.get(), "/prizes/" + std::to_string(i) + "/productId",
                     "truck skin does not exist (" +
                         Count(store.carSkins.size(), "entries of carSkins", storeFile) + ")");
    const EventPrizeSetting& events = *game.eventPrizeSetting;
    for (size_t i = 0; i < events.prizes.size(); ++i)
        if (events.prizes[i].type == Prize::PrizeType::CarSkin &&
            events.prizes[i].productId >= int32_t(store.carSkins.size()))
            Mismatch(ctx, game.eventPrizeSetting.get(), "/prizes/" + std::to_string(i) + "/productId",
                     "truck skin does not exist (" +
                         Count(store.carSkins.size(), "entries of carSkins", storeFile) + ")");

    const std::string itemsFile = ctx.FileOf(game.gameitems.get());
    for (size_t c = 0; c < b.citySetting->cities.size(); ++c) {
        const CityData& city = b.citySetting->cities[c];
        // An empty path skips the template check, so a city may go without a background template
        // here.
        if (!city.BGPrefabPath.empty()) CheckBackgroundTemplate(ctx.Assets(), city.BGPrefabPath);
        if (city.seedId >= int32_t(store.animalSeed.size()))
            Mismatch(ctx, b.citySetting.get(), "/citys/" + std::to_string(c) + "/seedId",
                     "seed " + std::to_string(city.seedId) + " does not exist (" +
                         Count(store.animalSeed.size(), "entries of animalSeed", storeFile) + ")");
        const LevelSetting& levels = *city.levelSetting;
        // A city without a farm skips this whole block, but its level items are still checked
        // below.
        if (city.farm) {
            const std::string farmFile = ctx.FileOf(city.farm.get());
            for (size_t i = 0; i < city.farm->animals.size(); ++i) {
                const int32_t id = city.farm->animals[i];
                const std::string at = "/animals/" + std::to_string(i);
                // This has to come before the UnlockLevel lookup further down, which uses id as an
                // index into the same list.
                if (id >= int32_t(store.farmAnimal.size()))
                    Mismatch(ctx, city.farm.get(), at,
                             "farm animal " + std::to_string(id) + " does not exist (" +
                                 Count(store.farmAnimal.size(), "entries of farmAnimal", storeFile) + ")");
                // An animal's unlock level counts in the levels of the one city whose farm keeps it.
                for (size_t other = 0; other < c; ++other) {
                    const auto& farm = b.citySetting->cities[other].farm;
                    // Looking back at earlier cities compares each pair once and puts the error on
                    // the later city. Cities that point to the same farm object are exempt, since
                    // that is one farm; two separate farm objects that both list animal 4 clash.
                    if (farm && farm != city.farm &&
                        std::find(farm->animals.begin(), farm->animals.end(), id) != farm->animals.end())
                        Mismatch(ctx, city.farm.get(), at,
                                 "farm animal " + std::to_string(id) + " is already on the farm of city " +
                                     std::to_string(other) + " (" + ctx.FileOf(farm.get()) + ")");
                }
                const int32_t unlock = store.farmAnimal[size_t(id)].UnlockLevel;
                // UnlockLevel is a zero-based index into this city's own level list: with 10
                // levels, 9 passes and 10 is refused. Levels generated past the authored ones do
                // not count here.
                if (unlock >= int32_t(levels.levels.size()))
                    Mismatch(ctx, city.farm.get(), at,
                             "farm animal " + std::to_string(id) + " unlocks at level index " + std::to_string(unlock) +
                                 ", but city " + std::to_string(c) + " has " +
                                 std::to_string(levels.levels.size()) + " levels");
            }
            // Each enemy stands for the farm's animal at its ProductId.
            if (!city.farm->animals.empty())
                for (const auto& enemy : items.enemies)
                    if (enemy->ProductId >= int32_t(city.farm->animals.size()))
                        Mismatch(ctx, city.farm.get(), "/animals",
                                 "the enemy of farm kind " + std::to_string(enemy->ProductId) + " (" +
                                     ctx.FileOf(enemy.get()) + ") has no animal on the farm of city " +
                                     std::to_string(c) + " (" + std::to_string(city.farm->animals.size()) +
                                     " kinds in " + farmFile + ")");
        }
        for (size_t l = 0; l < levels.levels.size(); ++l) {
            const LevelData& level = levels.levels[l];
            for (size_t i = 0; i < level.Items.size(); ++i) {
                GameItemType t = level.Items[i].type;
                // EnemyIndex counts from zero, so index 2 needs three enemy settings. With two of
                // them the test 2 >= 2 fails the load, and the message adds one to say "needs 3
                // enemy settings". Items that are not enemies pass without a lookup.
                if (IsEnemyType(t) && EnemyIndex(t) >= int(items.enemies.size()))
                    Mismatch(ctx, city.levelSetting.get(),
                             "/levels/" + std::to_string(l) + "/Items/" + std::to_string(i) + "/type",
                             ToString(t) + " needs " + std::to_string(EnemyIndex(t) + 1) +
                                 " enemy settings, found " +
                                 Count(items.enemies.size(), "in enemys of", itemsFile));
            }
        }
    }
    // The levels past the last authored one are made from the last city's levels and the growth
    // settings: a sample of them must be as sound as an authored level.
    if (std::string fault = CheckGeneratedLevels(*b.citySetting); !fault.empty())
        Mismatch(ctx, b.citySetting.get(), "/endlessLevels", fault);
}

// Loads one asset through a context that lives for this call alone. The result stays valid
// afterwards because the caller receives shared ownership of it.
template <class T, class ReadFn>
std::shared_ptr<const T> LoadOne(const engine::AssetRoot& assets, const std::string& relPath, ReadFn read) {
    SettingsLoadContext ctx(assets);
    return ctx.LoadFile<T>(relPath, read);
}

}  // namespace

SettingsBundle LoadSettingsBundle(const engine::AssetRoot& assets, bool isTest) {
    // One context serves all five loads and the check. CheckBundle needs it to turn the loaded
    // pointers back into file names, so a separate context per file would not do.
    SettingsLoadContext ctx(assets);
    SettingsBundle b;
    b.isTest = isTest;
    b.gameSetting = ctx.LoadFile<GameSetting>(SettingsFiles::GameSetting(isTest), ReadGameSetting);
    b.citySetting = ctx.LoadFile<CitySetting>(SettingsFiles::CitySetting(isTest), ReadCitySetting);
    b.goldStoreSetting =
        ctx.LoadFile<GoldStoreSetting>(SettingsFiles::GoldStoreSetting(isTest), ReadGoldStoreSetting);
    b.uiPrefabSetting = ctx.LoadFile<UIPrefabSetting>(SettingsFiles::UIPrefabSetting(), ReadUIPrefabSetting);
    b.audioSetting = ctx.LoadFile<AudioClipSetting>(SettingsFiles::AudioSetting(), ReadAudioClipSetting);
    // The check runs last because it follows references between the game, city and store settings.
    // If it or a load throws, the caller gets no bundle at all, so a half-loaded or inconsistent
    // one is never returned.
    CheckBundle(b, ctx);
    return b;
}

// The caller names the path here, so the choice between production and test files in SettingsFiles
// plays no part. Ids that point into other assets, such as the default truck level, are not
// compared with the store.
std::shared_ptr<const GameSetting> LoadGameSetting(const engine::AssetRoot& assets,
                                                   const std::string& relPath) {
    return LoadOne<GameSetting>(assets, relPath, ReadGameSetting);
}
std::shared_ptr<const CitySetting> LoadCitySetting(const engine::AssetRoot& assets,
                                                   const std::string& relPath) {
    return LoadOne<CitySetting>(assets, relPath, ReadCitySetting);
}
std::shared_ptr<const LevelSetting> LoadLevelSetting(const engine::AssetRoot& assets,
                                                     const std::string& relPath) {
    return LoadOne<LevelSetting>(assets, relPath, ReadLevelSetting);
}
std::shared_ptr<const GoldStoreSetting> LoadGoldStoreSetting(const engine::AssetRoot& assets,
                                                             const std::string& relPath) {
    return LoadOne<GoldStoreSetting>(assets, relPath, ReadGoldStoreSetting);
}
std::shared_ptr<const UIPrefabSetting> LoadUIPrefabSetting(const engine::AssetRoot& assets,
                                                           const std::string& relPath) {
    return LoadOne<UIPrefabSetting>(assets, relPath, ReadUIPrefabSetting);
}
std::shared_ptr<const AudioClipSetting> LoadAudioClipSetting(const engine::AssetRoot& assets,
                                                             const std::string& relPath) {
    return LoadOne<AudioClipSetting>(assets, relPath, ReadAudioClipSetting);
}

}  // namespace pellorin
