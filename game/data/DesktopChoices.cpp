/*
 * Reads and saves the desktop settings through the preferences store and keeps the levels and the
 * text size within bounds. An absent key reads as its default and is not stored, while a number
 * out of bounds is replaced by a sound one and passed to RepairValue. The save methods bound their
 * numbers by the same rules, so what they store needs no repair at the next read.
 */
#include "game/data/DesktopChoices.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/data/PlayerPrefsGame.h"

namespace pellorin {

namespace {
int32_t ReadLevel(PlayerPrefsGame& prefs, PersistenceKey key) {
    const int32_t stored = prefs.GetDataInt(key, PlayerPrefsGame::DefaultInt);
    if (PlayerPrefsGame::IsEmpty(stored)) return DesktopChoices::kFullLevel;
    if (stored >= 0 && stored <= DesktopChoices::kFullLevel) return stored;
    // 130 becomes 100 and -5 becomes 0.
    const int32_t sound = std::clamp<int32_t>(stored, 0, DesktopChoices::kFullLevel);
    prefs.RepairValue(key, stored, sound, "is not a level from 0 to 100 %");
    return sound;
}

int32_t NearestTextSize(int32_t percent) {
    int32_t best = DesktopChoices::kTextSizes[0];
    // 112 is 12 from 100 and 13 from 125, so it stays at 100; 113 goes to 125. The 64-bit
    // difference cannot overflow, even for the lowest int32_t.
    for (int32_t size : DesktopChoices::kTextSizes)
        if (std::abs(int64_t(size) - percent) < std::abs(int64_t(best) - percent)) best = size;
    return best;
}
}  // namespace

DesktopChoices DesktopChoices::Read(PlayerPrefsGame& prefs) {
    DesktopChoices c;
    c.musicPercent = ReadLevel(prefs, PersistenceKey::MusicVolume);
    c.effectsPercent = ReadLevel(prefs, PersistenceKey::EffectsVolume);
    const IntBoolean reduce = prefs.GetDataBoolean(PersistenceKey::ReduceMotion);
    c.reduceMotion = !reduce.IsEmpty() && reduce.ToBoolean();
    const int32_t size = prefs.GetDataInt(PersistenceKey::TextSize, PlayerPrefsGame::DefaultInt);
    if (!PlayerPrefsGame::IsEmpty(size)) {
        c.textSizePercent = NearestTextSize(size);
        if (c.textSizePercent != size)
            prefs.RepairValue(PersistenceKey::TextSize, size, c.textSizePercent, "is not a text size of 100, 125 or 150 %");
    }
    return c;
}

int32_t DesktopChoices::NextTextSize(int32_t percent) {
    // Snapping first guarantees a match in the table: 110 counts as 100 and leads to 125. The loop
    // leaves out the last size, so 150 falls through to the first.
    const int32_t now = NearestTextSize(percent);
    for (size_t i = 0; i + 1 < kTextSizes.size(); ++i)
        if (kTextSizes[i] == now) return kTextSizes[i + 1];
    return kTextSizes[0];
}

void DesktopChoices::SaveMusic(PlayerPrefsGame& prefs, int32_t percent) {
    prefs.SaveData(PersistenceKey::MusicVolume, std::clamp<int32_t>(percent, 0, kFullLevel));
}

void DesktopChoices::SaveEffects(PlayerPrefsGame& prefs, int32_t percent) {
    prefs.SaveData(PersistenceKey::EffectsVolume, std::clamp<int32_t>(percent, 0, kFullLevel));
}

void DesktopChoices::SaveReduceMotion(PlayerPrefsGame& prefs, bool reduce) {
    prefs.SaveData(PersistenceKey::ReduceMotion, reduce);
}

void DesktopChoices::SaveTextSize(PlayerPrefsGame& prefs, int32_t percent) {
    prefs.SaveData(PersistenceKey::TextSize, NearestTextSize(percent));
}

}  // namespace pellorin
