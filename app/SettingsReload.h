#pragma once
// Settings edited while the game runs (--test-config, for designers): the settings folder is watched,
// and at the next level start both configurations are loaded again. New settings that pass every
// check replace the game, city and store settings in use; a file that fails its check is named in the
// log and in a message in the window, and the settings in use stay.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileWatcher.h"
#include "engine/assets/Json.h"
#include "engine/core/World.h"

namespace pellorin {

class SettingsReload {
  public:
    SettingsReload(engine::World& world, engine::AssetRoot assets);

    // Whether the settings folder is watched (a log line says why not otherwise).
    bool Watching() const { return watcher_.Ok(); }
    // At a level start: loads the settings again when a file changed since the last look. True when
    // new settings were put in use.
    bool BeforeLevelStart();
    // The last failed check, empty after a good load.
    const std::string& Problem() const { return problem_; }

    // The folder watched, below the asset root.
    static constexpr const char* kFolder = "settings";

  private:
    void Report(const std::string& problem);

    engine::World& world_;
    engine::AssetRoot assets_;
    engine::FileWatcher watcher_;
    bool pending_ = false;  // a change seen that has not been loaded yet
    std::string problem_;
    // Replaced settings stay alive for the run: records, screens and weapons made from them may still
    // point into them.
    std::vector<std::shared_ptr<const void>> retired_;
};

}  // namespace pellorin
