// A store written by an earlier build (tests/fixtures/store-v1/prefs.sql, made by regenerate.sh beside
// it) loads as it is: the profile holds what that player had, nothing is kept aside or made anew, and
// every key goes back to disk with its kind and value. The file is read with SQLite itself, so the
// test holds whatever the game's own store classes become.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/platform/WallClock.h"
#include "game/bootstrap/GameMain.h"
#include "game/data/CheckInData.h"
#include "game/data/FarmData.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/OfflineRevenueManager.h"
#include "engine/core/ServiceRegistry.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

using namespace pellorin;
using pellorin::testing::GameFixture;

namespace {

const std::filesystem::path kDump = std::filesystem::path(PELLORIN_TEST_FIXTURES) / "store-v1" / "prefs.sql";

struct Row {
    std::string kind;  // the kind column: int, float or string
    std::string type;  // SQLite's type of the value: integer, real or text
    std::string value;
    bool operator==(const Row&) const = default;
};
using Rows = std::map<std::string, Row>;

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.kind << "/" << r.type << " " << r.value;
}

void LoadDump(const std::filesystem::path& db) {
    std::ifstream in(kDump);
    ASSERT_TRUE(in) << kDump;
    std::stringstream sql;
    sql << in.rdbuf();
    std::filesystem::create_directories(db.parent_path());
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(handle, sql.str().c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

Rows ReadRows(const std::filesystem::path& db) {
    Rows rows;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << db;
        sqlite3_close(handle);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, "SELECT key, kind, typeof(value), value FROM prefs", -1, &stmt, nullptr);
    auto text = [&](int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))); };
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) rows[text(0)] = Row{text(1), text(2), text(3)};
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

// Stops the wall clock at a local time (the records stamp local time), whatever the time zone.
class LocalClockAt {
  public:
    explicit LocalClockAt(double localMillis) {
        engine::WallClock::Freeze(localMillis);
        double offset = engine::WallClock::LocalMillis() - localMillis;
        engine::WallClock::Freeze(localMillis - offset);
    }
    ~LocalClockAt() { engine::WallClock::Freeze(std::nullopt); }
};

class StoredFormat : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadDump(dataDir / "prefs.sqlite3");
        before = ReadRows(dataDir / "prefs.sqlite3");
    }
    // The moment the fixture's last record was written: the start books nothing new at it.
    double LastStamp() const {
        return std::stod(before.at("OfflineTimeStamp").value);
    }
    Rows before;
};

}  // namespace

TEST_F(StoredFormat, TheFixtureHoldsAPlayedProfileInEveryKind) {
    // What the rest leans on: a profile with progress, and each of the three kinds stored.
    ASSERT_GE(before.size(), 40u);
    EXPECT_EQ(before.at("Gold"), (Row{"float", "real", "234.0"}));
    EXPECT_EQ(before.at("CarId"), (Row{"int", "integer", "1"}));
    EXPECT_EQ(before.at("UnlockedCityLevel"), (Row{"string", "text", R"({"0":3})"}));
    for (const auto& [key, row] : before) {
        EXPECT_EQ(key.find("_Test"), std::string::npos) << key;
        EXPECT_EQ(key.find("_Damaged"), std::string::npos) << key;
    }
}

TEST_F(StoredFormat, TheProfileLoadsWithNothingLost) {
    LocalClockAt clock(LastStamp());
    Boot(/*testConfig=*/false);
    Frames(2);
    ASSERT_NE(GameMain::Of(World()), nullptr);
    GameServices& services = GameServices::Of(World());
    UserData& user = *services.GetUserData(true);
    EXPECT_FLOAT_EQ(user.Gold(), 234.0f);
    EXPECT_EQ(user.CarLevelId(), 1);
    EXPECT_EQ(user.CurSkillId(), 1);
    EXPECT_EQ(user.UnlockedCityLevelJson(), R"({"0":3})");
    EXPECT_EQ(user.SkillsLevelJson(), R"({"0":{"sizeLv":1,"durationLv":1},"1":{"sizeLv":1,"durationLv":1}})");
    auto farm = services.GetDataMgr().GetFarmData(true);
    ASSERT_NE(farm, nullptr);
    const auto* animal = farm->Find(1);
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->count, 1);
    CheckInData& checkIn = *services.GetDataMgr().GetCheckInData(true);
    EXPECT_EQ(checkIn.CheckInTimes, 1);
    EXPECT_EQ(checkIn.LastCheckIn, before.at("LastCheckIn").value);
    app.reset();

    // Nothing was kept aside or made anew: the same keys, kinds and values are on disk, and no file
    // of the data folder was moved aside as damaged.
    Rows after = ReadRows(dataDir / "prefs.sqlite3");
    for (const auto& [key, row] : before) {
        auto it = after.find(key);
        if (it == after.end()) {
            ADD_FAILURE() << key << " is gone";
            continue;
        }
        EXPECT_EQ(it->second, row) << key;
    }
    for (const auto& [key, row] : after) EXPECT_TRUE(before.count(key)) << "new key " << key << ": " << row;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

TEST_F(StoredFormat, AOneCityPlayerStaysInTheFirstOfThreeCities) {
    // The store was written when the game had one city: the player is in the first of three, the
    // others locked, the farm the first city's with the duck they bought, the offline account the
    // first city's seeds; the farms of the new cities have nothing unlocked yet.
    LocalClockAt clock(LastStamp());
    Boot(/*testConfig=*/false);
    Frames(2);
    GameServices& services = GameServices::Of(World());
    ASSERT_EQ(services.GetCitySetting().cities.size(), 3u);
    UserData& user = services.Profile();
    EXPECT_EQ(user.UnlockedCity(), 0);
    EXPECT_EQ(user.CurCityId(), 0);
    EXPECT_EQ(user.GetCurLevel(), 3);
    EXPECT_EQ(user.BoughtSeedsJson(), R"({"0":1})");
    GameFarm& farm = GameFarm::Of(World());
    ASSERT_EQ(farm.GetAllAnimal().size(), 6u);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(farm.GetAllAnimal()[k].id, int32_t(k));
    EXPECT_EQ(farm.GetAnimalCount(1), 1);
    EXPECT_TRUE(farm.AnimalIsUnlock(1));
    for (int32_t id = 6; id < 18; ++id) EXPECT_FALSE(farm.AnimalIsUnlock(id)) << id;
    auto* offline = engine::ServiceRegistry::Of(World()).FindObject<OfflineRevenueManager>();
    ASSERT_NE(offline, nullptr);
    EXPECT_FLOAT_EQ(offline->CalcTotalMultiplier(), 3.0f * (1 + 1));
    // The main screen offers the fourth level of the first city.
    ASSERT_TRUE(UIManager::Instance(World())->IsShown("MainPanel") || UIManager::Instance(World())->IsShown("CheckInPanel"));
    EXPECT_EQ(services.GetGameLevels().levels.size(), 12u);
    app.reset();
    // And nothing new was written for the cities that came since.
    Rows after = ReadRows(dataDir / "prefs.sqlite3");
    for (const char* key : {"UnlockedCity", "CurCityId", "UnlockedCityLevel", "BoughtSeeds", "RevenueSeeds", "AnimalRecord"})
        EXPECT_EQ(after.at(key), before.at(key)) << key;
}
