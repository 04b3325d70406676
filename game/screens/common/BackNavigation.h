#pragma once
// What the back key (Escape, a phone's back button) does: it closes the topmost screen or pop-up the
// way its own close button or background tap would, pauses a running level (the pause menu) or resumes
// it (the menu open), cancels an open question, and on the main screen asks whether to quit. Screens
// that must be finished first (the story, a lesson's overlay, the curtain, the settlement) keep it;
// a lesson over a running level still lets the key pause the level, the menu above the lesson.
#include <functional>
#include <string>
#include "engine/ui/Translation.h"

namespace engine {
class World;
}

namespace pellorin::screens {

enum class BackResult {
    Nothing,   // no screen to go back from
    Held,      // the topmost screen does not let go now
    Pressed,   // a screen's own button was pressed (see BackStep::button)
    AskedQuit  // the quit question was opened on the main screen
};

struct BackStep {
    BackResult result = BackResult::Nothing;
    std::string panel;   // the panel it was about ("" for none)
    std::string button;  // the button pressed, when Pressed
};

// The question asked on the main screen.
inline constexpr const char* kQuitQuestion = N_("要离开农场了吗？");

// Goes one step back in `world`'s screens. `quit` runs when the player confirms the quit question
// (without it the main screen keeps the key).
BackStep GoBack(engine::World& world, const std::function<void()>& quit);

}  // namespace pellorin::screens
