// Fuzz target: the settings loader. The input is one settings file. It is read by every settings
// reader in turn (as a game setting, a city, a level list, the store, an enemy, a prize list, …, each
// with references resolving to the real assets); when one of the whole-configuration files reads, the
// input also takes that file's place in a full configuration, which is loaded with its cross-file
// checks. Bad data must end in engine::AssetError; anything else (another exception, a crash, a
// sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/AttribTracking.h"
#include "game/services/RvDesktopProvider.h"
#include "game/settings/AudioSetting.h"
#include "game/settings/CitySetting.h"
#include "game/settings/FarmSetting.h"
#include "game/settings/GameSetting.h"
#include "game/settings/ItemSettings.h"
#include "game/settings/PrizeSettings.h"
#include "game/settings/SettingsLoader.h"
#include "game/settings/SkillSettings.h"
#include "game/settings/StoreSettings.h"
#include "game/settings/UIPrefabSetting.h"

namespace fs = std::filesystem;
using namespace pellorin;

namespace {

// Runs one load; AssetError is the expected way for bad data to fail.
bool Expect(const char* what, const std::function<void()>& load) {
    try {
        load();
        return true;
    } catch (const engine::AssetError&) {
        return false;
    } catch (const std::exception& e) {
        fuzz::Finding(std::string(what) + ": bad data escaped as " + typeid(e).name() + " (" + e.what() +
                      ") instead of an AssetError");
    }
}

// A full asset root whose settings folder holds links to the real settings, one of which can be
// replaced by the input for a single load.
class ConfigurationRoot {
  public:
    ConfigurationRoot() : root_(fuzz::ScratchDir() / "configuration") {
        const fs::path real = fuzz::AssetsDir();
        fs::create_directories(root_ / "settings");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "settings")
                fs::create_symlink(fs::absolute(e.path()), root_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "settings"))
            fs::create_symlink(fs::absolute(e.path()), root_ / "settings" / e.path().filename());
    }
    const fs::path& Root() const { return root_; }

    // Puts the input in place of settings/NAME, runs `load`, and puts the real file back.
    void WithInput(const std::string& name, const uint8_t* data, size_t size, const std::function<void()>& load) {
        const fs::path target = root_ / "settings" / name;
        const fs::path real = fs::read_symlink(target);
        fs::remove(target);
        {
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        }
        load();
        fs::remove(target);
        fs::create_symlink(real, target);
    }

  private:
    fs::path root_;
};

template <class T, class ReadFn>
std::function<void()> ReadAs(const engine::Json& doc, const std::string& file, const engine::AssetRoot& assets,
                             ReadFn read) {
    return [&doc, file, &assets, read] {
        SettingsLoadContext ctx(assets);
        engine::JsonReader reader(doc, file);
        T value = read(reader, ctx);
        (void)value;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetStderrEnabled(false), true);
    (void)quiet;
    static fuzz::ScratchAssets scratch;
    static ConfigurationRoot configuration;
    static const engine::AssetRoot assets(scratch.Root());

    const std::string rel = scratch.WriteInput("setting.json", data, size);
    const std::string file = assets.Resolve(rel).string();
    engine::Json doc;
    if (!Expect("parse", [&] { doc = engine::LoadJsonFile(file); })) return 0;

    // Each reader on its own: most of them stop at the first member the input lacks.
    struct Reader {
        const char* name;
        std::function<void()> read;
        const char* configurationFile;  // the file of a whole configuration this reader reads, or null
    };
    const std::vector<Reader> readers = {
        {"game setting", ReadAs<GameSetting>(doc, file, assets, ReadGameSetting), "game_setting_test.json"},
        {"city setting", ReadAs<CitySetting>(doc, file, assets, ReadCitySetting), "city_setting_test.json"},
        {"gold store", ReadAs<GoldStoreSetting>(doc, file, assets, ReadGoldStoreSetting),
         "gold_store_setting_test.json"},
        {"ui prefabs", ReadAs<UIPrefabSetting>(doc, file, assets, ReadUIPrefabSetting), "ui_prefab_setting.json"},
        {"audio clips", ReadAs<AudioClipSetting>(doc, file, assets, ReadAudioClipSetting), "audio_setting.json"},
        {"levels", ReadAs<LevelSetting>(doc, file, assets, ReadLevelSetting), nullptr},
        {"farm", ReadAs<FarmSetting>(doc, file, assets, ReadFarmSetting), nullptr},
        {"items", ReadAs<GameItemsManager>(doc, file, assets, ReadGameItemsManager), nullptr},
        {"abilities", ReadAs<AbilitySettingManager>(doc, file, assets, ReadAbilitySettingManager), nullptr},
        {"enemy", ReadAs<EnemySetting>(doc, file, assets, ReadEnemySetting), nullptr},
        {"slow prop", ReadAs<SlowPropSetting>(doc, file, assets, ReadSlowPropSetting), nullptr},
        {"rescue prop", ReadAs<RescuePropSetting>(doc, file, assets, ReadRescuePropSetting), nullptr},
        {"bomb wave", ReadAs<BombWaveSetting>(doc, file, assets, ReadBombWaveSetting), nullptr},
        {"bomb prop", ReadAs<BombPropSetting>(doc, file, assets, ReadBombPropSetting), nullptr},
        {"multi bonus prop", ReadAs<MultiBonusPropSetting>(doc, file, assets, ReadMultiBonusPropSetting), nullptr},
        {"carnival prop", ReadAs<CarnivalPropSetting>(doc, file, assets, ReadCarnivalPropSetting), nullptr},
        {"event prizes", ReadAs<EventPrizeSetting>(doc, file, assets, ReadEventPrizeSetting), nullptr},
        {"check-in prizes", ReadAs<CheckInSetting>(doc, file, assets, ReadCheckInSetting), nullptr},
        {"swipe skill", ReadAs<SwipeSkillSetting>(doc, file, assets, ReadSwipeSkillSetting), nullptr},
        {"pat skill", ReadAs<PatSkillSetting>(doc, file, assets, ReadPatSkillSetting), nullptr},
        {"basket skill", ReadAs<BasketSkillSetting>(doc, file, assets, ReadBasketSkillSetting), nullptr},
    };
    const engine::AssetRoot whole(configuration.Root());
    for (const Reader& r : readers) {
        if (!Expect(r.name, r.read) || !r.configurationFile) continue;
        // It reads on its own: now as part of a whole configuration, with the checks across files.
        configuration.WithInput(r.configurationFile, data, size, [&] {
            Expect("configuration", [&] { LoadSettingsBundle(whole, true); });
        });
    }
    // The settings read by the services, each from its one file.
    configuration.WithInput("ads.json", data, size, [&] {
        Expect("ad stand-in", [&] { engine::rv::StandInSettings::Load(whole); });
        Expect("ad slots", [&] { RvAdSettings::Load(whole); });
    });
    configuration.WithInput("attribution.json", data, size,
                            [&] { Expect("attribution", [&] { AttribSettings::Load(whole); }); });
    return 0;
}
