#pragma once
// The player's choices of the desktop game beside sound on or off: the music and effects levels, the
// reduced motion and the text size, each under its own key of the 300s group. Nothing stored reads
// as full levels, full motion and the normal text size, so a store that holds only the on/off
// Volume keeps its meaning: on plays at 100 %, off is muted. A stored value out of bounds is kept
// aside and replaced by the nearest sound one.
#include <array>
#include <cstdint>

namespace pellorin {

class PlayerPrefsGame;

struct DesktopChoices {
    static constexpr int32_t kFullLevel = 100;
    static constexpr std::array<int32_t, 3> kTextSizes = {100, 125, 150};

    int32_t musicPercent = kFullLevel;    // 0..100
    int32_t effectsPercent = kFullLevel;  // 0..100
    bool reduceMotion = false;
    int32_t textSizePercent = kTextSizes[0];  // one of kTextSizes

    bool operator==(const DesktopChoices&) const = default;

    // Reads (and where needed repairs) every choice from the store.
    static DesktopChoices Read(PlayerPrefsGame& prefs);
    // The text size after `percent` on the settings screen's button: 100, 125, 150, then 100 again.
    static int32_t NextTextSize(int32_t percent);

    static void SaveMusic(PlayerPrefsGame& prefs, int32_t percent);
    static void SaveEffects(PlayerPrefsGame& prefs, int32_t percent);
    static void SaveReduceMotion(PlayerPrefsGame& prefs, bool reduce);
    static void SaveTextSize(PlayerPrefsGame& prefs, int32_t percent);
};

}  // namespace pellorin
