#pragma once
// Watches the saves: what the store refused is written again every few real seconds, and the first
// time a save fails in a run the player is told, through the message dialog, that the progress cannot
// be saved and why. The game plays on with what it holds in memory.
#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"

namespace pellorin {

class SaveFailureNotice : public engine::Component {
  public:
    // Real seconds between two retries of what could not be saved.
    static constexpr float kRetrySeconds = 5.0f;

    void Update() override;
    // The dialog's text for a failure of this kind.
    static std::string Message(engine::PrefsFault fault);
    // Whether the player has been told in this run.
    bool Told() const { return told_; }

  private:
    float sinceRetry_ = 0.0f;
    bool told_ = false;
};

}  // namespace pellorin
