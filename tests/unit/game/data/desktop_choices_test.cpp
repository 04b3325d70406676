// The desktop's choices as the store holds them: nothing stored, sound values, and values no build
// writes (kept aside and replaced by the nearest sound one, which is stored).
#include "game/data/DesktopChoices.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/data/PlayerPrefsGame.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace pellorin {
namespace {

TEST(DesktopChoicesTest, ReadsWhatIsStoredAndRepairsWhatCannotBe) {
    // One row: the numbers put into the store, the choices Read must make of them, and what the
    // store must hold afterwards. An empty optional means that the key is absent, before or after.
    struct Case {
        const char* name;
        std::optional<int32_t> music, effects, reduce, textSize;
        DesktopChoices read;
        std::optional<int32_t> storedMusicAfter, storedTextSizeAfter;
    };
    // Levels are held to 0..100, so 250 becomes 100 and -3 becomes 0. A text size goes to the
    // nearest of 100, 125 and 150: 130 is 5 away from 125 and 20 from 150, so it becomes 125.
    const Case cases[] = {
        {"nothing stored: full levels, full motion, normal text", {}, {}, {}, {}, {100, 100, false, 100}, {}, {}},
        {"sound values", 0, 55, 1, 150, {0, 55, true, 150}, 0, 150},
        {"reduced motion off", 100, 100, 0, 125, {100, 100, false, 125}, 100, 125},
        {"a level above 100", 250, 100, {}, {}, {100, 100, false, 100}, 100, {}},
        {"a negative level", -3, -3, {}, {}, {0, 0, false, 100}, 0, {}},
        {"a text size between the steps", {}, {}, {}, 130, {100, 100, false, 125}, {}, 125},
        {"a huge text size", {}, {}, {}, 100000, {100, 100, false, 150}, {}, 150},
        {"a text size of 0", {}, {}, {}, 0, {100, 100, false, 100}, {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempDir dir;
        // A new directory for each row, so no value or kept-aside copy carries over from the row
        // before.
        PlayerPrefsGame prefs(engine::PrefsStore::Open(dir.path() / "prefs.sqlite3"));
        if (c.music) prefs.SaveData(PersistenceKey::MusicVolume, *c.music);
        if (c.effects) prefs.SaveData(PersistenceKey::EffectsVolume, *c.effects);
        if (c.reduce) prefs.SaveData(PersistenceKey::ReduceMotion, *c.reduce);
        if (c.textSize) prefs.SaveData(PersistenceKey::TextSize, *c.textSize);
        // Read also writes the repairs, so it has to run before the store is looked at below.
        EXPECT_EQ(DesktopChoices::Read(prefs), c.read);
        // Passes the empty marker as the default, so that an absent key comes back as nullopt and
        // not as a number.
        auto stored = [&prefs](PersistenceKey key) -> std::optional<int32_t> {
            const int32_t v = prefs.GetDataInt(key, PlayerPrefsGame::DefaultInt);
            return PlayerPrefsGame::IsEmpty(v) ? std::nullopt : std::optional<int32_t>(v);
        };
        EXPECT_EQ(stored(PersistenceKey::MusicVolume), c.storedMusicAfter);
        EXPECT_EQ(stored(PersistenceKey::TextSize), c.storedTextSizeAfter);
        // A repaired value is kept aside for a look, under its key's _Damaged text.
        const bool repaired = (c.music && c.storedMusicAfter != c.music) || (c.textSize && c.storedTextSizeAfter != c.textSize);
        // No row repairs both the music level and the text size, so looking at one key is enough:
        // music if it changed, otherwise the text size. In a row without repairs the text size key
        // must have no copy.
        EXPECT_EQ(prefs.Store().Get(prefs.KeyText(c.music && c.storedMusicAfter != c.music ? PersistenceKey::MusicVolume
                                                                                           : PersistenceKey::TextSize) +
                                    PlayerPrefsGame::DamagedSuffix)
                      .has_value(),
                  repaired);
    }
}

TEST(DesktopChoicesTest, TheTextSizeButtonGoesRoundTheThreeSizes) {
    // The last two start from sizes that are no step, and their results fit going to the nearest
    // step first: 137 counts as 125 and moves on to 150, -5 counts as 100 and moves on to 125.
    const std::pair<int32_t, int32_t> steps[] = {{100, 125}, {125, 150}, {150, 100}, {137, 150}, {-5, 125}};
    for (const auto& [from, to] : steps) EXPECT_EQ(DesktopChoices::NextTextSize(from), to) << from;
}

}  // namespace
}  // namespace pellorin
