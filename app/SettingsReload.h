#pragma once
// Settings edited while the game runs (--test-config, for designers): the settings folder is watched,
// and at the next level start both configurations are loaded again. New settings that pass every
// check replace the game, city and store settings in use; a file that fails its check is named in the
// log and in a message in the window, and the settings in use stay.
//
// The templates folder is watched too: an edited template (a screen, an item, a weapon) passes the
// same check as at start, then every template is read again from its file at its next use, and a
// screen made from an edited template is made anew the next time it opens (one on screen is left
// until it is closed). A template that fails the check is named the same way and the old one stays.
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
    // Between frames: takes edited templates in (see above). True when some were taken.
    bool PollTemplates();
    // Screens made from an edited template that were on screen, waiting to be made anew.
    const std::vector<std::string>& ScreensWaiting() const { return screensWaiting_; }
    // The last failed check, empty after a good load.
    const std::string& Problem() const { return problem_; }

    // The folder watched, below the asset root.
    static constexpr const char* kFolder = "settings";
    static constexpr const char* kTemplatesFolder = "templates";

  private:
    void Report(const std::string& problem);

    engine::World& world_;
    engine::AssetRoot assets_;
    engine::FileWatcher watcher_;
    bool pending_ = false;  // a change seen that has not been loaded yet
    engine::FileWatcher templatesWatcher_;
    std::vector<std::string> templatesChanged_;  // below the asset root, e.g. templates/ui/MainPanel.json
    std::vector<std::string> screensWaiting_;
    // Makes the closed screens of the edited templates anew at their next opening.
    void RebuildScreens();
    std::string problem_;
    // Replaced settings stay alive for the run: records, screens and weapons made from them may still
    // point into them.
    std::vector<std::shared_ptr<const void>> retired_;
};

}  // namespace pellorin
