// Every stored key's text and kind, written out by hand: the key text is the member's name, so a
// renamed member or a changed kind would lose what players have on disk. Rows are keyed by number,
// which the clearing groups rest on as well.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

#include "game/data/PersistenceKey.h"

namespace {

using engine::PrefsKind;
// Wrapped in optional so that the table can also say "no kind": kUnstored is for members that have
// a key text but for which PersistenceKeyKind gives nullopt.
constexpr std::optional<PrefsKind> kInt = PrefsKind::Int, kFloat = PrefsKind::Float, kString = PrefsKind::String,
                                   kUnstored = std::nullopt;

// One expected row. The number is what ties it to a member, so the text and the kind can be
// checked separately against the code.
struct StoredKey {
    int number;
    std::string_view text;
    std::optional<PrefsKind> kind;
};

// The hundreds are the groups: clearing goes by number, from a group's first member to 99 above
// it, so a member moved to another hundred would be deleted along with other data. A new member
// needs a row here as well, or the second test below fails.
constexpr StoredKey kStoredKeys[] = {
    {1, "isNewGame", kUnstored},          {2, "PlayStory", kInt},
    {100, "isNewUser", kInt},             {101, "UnlockedLevel", kUnstored},
    {102, "UnlockedCityLevel", kString},  {103, "UnlockedCity", kInt},
    {104, "Gold", kFloat},                {105, "CarId", kInt},
    {106, "CurCityId", kInt},             {107, "BoughtSeeds", kString},
    {108, "UnlockCarSkins", kString},     {109, "CurCarSkinId", kInt},
    {110, "SkillsLevel", kString},        {111, "CurSkillId", kInt},
    {112, "LevelStars", kString},         {113, "Album", kString},
    {200, "isNewOffline", kInt},
    {201, "OfflineTimeStamp", kString},   {202, "Multiplier", kUnstored},
    {203, "Income", kInt},                {204, "RevenueSeeds", kString},
    {300, "isNewSystem", kUnstored},      {301, "Volume", kFloat},
    {302, "Vibrate", kInt},               {303, "Language", kString},
    {304, "MusicVolume", kInt},           {305, "EffectsVolume", kInt},
    {306, "ReduceMotion", kInt},          {307, "TextSize", kInt},
    {400, "isNewFarm", kInt},             {401, "AnimalRecord", kString},
    {500, "isNewTutorial", kInt},         {501, "TutorialFarm", kInt},
    {502, "TutorialMain", kInt},          {503, "TutorialGame", kInt},
    {504, "TutorialFarm_1", kInt},        {505, "TutorialMain_1", kInt},
    {506, "TutorialMain_2", kInt},        {507, "TutorialGame_1", kInt},
    {508, "TutorialGame_2", kInt},        {509, "TutorialGame_3", kInt},
    {510, "TutorialFarm_2", kInt},        {511, "TutorialFarm_3", kInt},
    {512, "TutorialFarm_4", kInt},        {513, "TutorialGame_4", kInt},
    {514, "TutorialGame_5", kInt},        {515, "TutorialWeapon_1", kInt},
    {516, "ClickCheckIn", kInt},          {517, "TutorialMain_3", kInt},
    {518, "TutorialMain_4", kInt},        {519, "PlayTimes", kInt},
    {540, "TipBombProp", kInt},           {541, "TipDoubleBonus", kInt},
    {600, "isNewCheckIn", kInt},          {601, "FirstCheckIn", kString},
    {602, "LastCheckIn", kString},        {603, "CheckInTimes", kInt},
};

}  // namespace

// Finds rows the code no longer matches, while the next test finds members that have no row. Only
// both together show that the two lists agree.
TEST(PersistenceKeyTable, EachKeyKeepsItsStoredTextAndKind) {
    for (const auto& row : kStoredKeys) {
        // Made from the number and not from the member's name, so that this still compiles after a
        // rename and the changed text shows up as a failure.
        auto key = static_cast<pellorin::PersistenceKey>(row.number);
        // A number that has lost its member gives an empty text, as 150 does below, and so fails
        // here too.
        EXPECT_EQ(pellorin::PersistenceKeyName(key), row.text) << row.number;
        EXPECT_EQ(pellorin::PersistenceKeyKind(key), row.kind) << row.text;
    }
}

TEST(PersistenceKeyTable, TheCodeListsNoKeyBeyondTheTable) {
    std::set<int> numbers;
    for (const auto& row : kStoredKeys) numbers.insert(row.number);
    std::set<std::string_view> texts;
    for (const auto& [key, text] : pellorin::kPersistenceKeys) {
        // Looked up by number, so the order of the two lists does not matter.
        EXPECT_TRUE(numbers.count(static_cast<int>(key))) << "a key the table lacks: " << text;
        // insert reports false in second when the text is already in the set. Two members with one
        // text would overwrite each other's values in the store.
        EXPECT_TRUE(texts.insert(text).second) << "two members store under " << text;
    }
    // A number between the members names no key.
    EXPECT_EQ(pellorin::PersistenceKeyName(static_cast<pellorin::PersistenceKey>(150)), "");
}
