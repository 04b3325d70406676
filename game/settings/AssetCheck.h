#pragma once
// The check of all authored data before play: both settings configurations, every object template
// that the settings, the code's root templates and other templates name (shape, component types and
// their fields), every sprite they name (read, sized and, when asked, rasterised) and every sound
// description they name (by the synthesiser's rules). The first fault
// throws engine::AssetError naming the file and the JSON path; a fault inside a referenced file also
// says where it was referenced from.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "game/settings/SettingsLoader.h"

namespace pellorin {

struct AssetCheckOptions {
    // Rasterise every sprite once (slow: the full check) instead of reading its size only.
    bool rasterise = false;
    // Also check the templates and sprites in the assets folder that nothing in the data names (the
    // code may still reach them).
    bool everyFile = false;
};

struct AssetCheckResult {
    SettingsBundle production;
    SettingsBundle test;
    size_t templates = 0;  // templates checked
    size_t sprites = 0;    // sprites checked
    size_t sounds = 0;     // sound descriptions checked
};

// Checks the templates and sprites that `refs` name and everything those templates name in turn
// (with options.everyFile also the rest of the folder's templates and sprites). Counts what it checked
// into `result`.
void CheckReferencedAssets(const engine::AssetRoot& assets, const engine::ComponentRegistry& registry,
                           std::vector<engine::AssetRefWatch::Ref> refs, const AssetCheckOptions& options,
                           AssetCheckResult& result);

// Loads both configurations and checks what they reach, starting also from `rootTemplates` (paths
// relative to the asset root, such as the scene template). Components are looked up in `registry`.
AssetCheckResult CheckAuthoredAssets(const engine::AssetRoot& assets,
                                     const engine::ComponentRegistry& registry,
                                     const std::vector<std::string>& rootTemplates,
                                     const AssetCheckOptions& options = {});

struct StartupAssetCheck {
    AssetCheckResult result;
    bool skipped = false;    // nothing changed since the last check that passed: only the settings were read
    std::string summary;     // one line for the log saying which happened
    std::string recordNote;  // why the pass could not be recorded; empty when it was, or need not be
};

// The check the game runs at every start, with a record of its last pass kept in `cacheFolder` (empty:
// no record, always the full check). When neither the assets, the program nor `rootTemplates` changed
// since that pass, only the two configurations are loaded (a settings fault still throws); otherwise
// CheckAuthoredAssets runs, and its pass is recorded. A fault removes the record, so it is reported
// again on every start until it is mended.
StartupAssetCheck CheckAuthoredAssetsAtStart(const engine::AssetRoot& assets,
                                             const engine::ComponentRegistry& registry,
                                             const std::vector<std::string>& rootTemplates,
                                             const std::filesystem::path& cacheFolder);

}  // namespace pellorin
