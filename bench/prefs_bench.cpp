// The cost of one durable save through PlayerPrefsGame, against the same INSERT OR REPLACE done with bare
// sqlite3 calls on a database with the same settings (WAL, synchronous=FULL), in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/PlayerPrefsGame.h"

namespace {

using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

// One folder on a disk (never in memory, whatever ran before in this process) with the game's store
// and a bare connection to a second file set up alike.
struct BenchStores {
    BenchStores() {
        // A throw here leaves the function-local static in Stores() unbuilt, so the next benchmark
        // that calls Stores() tries the whole set-up again.
        if (bench::DiskScratch().empty()) throw std::runtime_error("no folder on a disk for the stores");
        dir = bench::DiskScratch() / "stores";
        std::filesystem::create_directories(dir);
        store = engine::PrefsStore::Open(dir / engine::PrefsStore::kFileName);
        prefs.Open(store);

        auto bareFile = dir / "bare.sqlite3";
        if (sqlite3_open(bareFile.c_str(), &bare) != SQLITE_OK)
            throw std::runtime_error("cannot open bare database");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        // The value column has no declared type, so SQLite keeps an integer as an integer and text
        // as text, and one table serves both insert helpers.
        Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
        sqlite3_prepare_v2(bare, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                           &insert, nullptr);
        sqlite3_prepare_v2(bare, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    }
    // The statements are finalized before sqlite3_close, which refuses to close a connection that
    // still has prepared statements. The folder goes last, once both databases are released, and
    // the error_code overload keeps a failed removal from throwing out of the destructor.
    ~BenchStores() {
        prefs.Close();
        store.reset();
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(bare);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(bare, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(bare));
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::PrefsStore> store;
    PlayerPrefsGame prefs;
    sqlite3* bare = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
};

// Built on the first call and shared by all the benchmarks here. Each one calls it before its
// timed loop, so opening the databases is not measured.
BenchStores& Stores() {
    static BenchStores s;
    return s;
}

// There is no surrounding transaction, so each step commits by itself and pays for its own durable
// write. SQLITE_STATIC makes SQLite keep the caller's pointer, so key must stay valid until the
// step is done; the reset makes the statement ready for the next bind.
void BareInsertInt(BenchStores& s, const char* key, int value) {
    sqlite3_bind_text(s.insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(s.insert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(s.insert, 3, value);
    if (sqlite3_step(s.insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(s.bare));
    sqlite3_reset(s.insert);
}

void BareInsertText(BenchStores& s, const char* key, const std::string& value) {
    sqlite3_bind_text(s.insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(s.insert, 2, "string", -1, SQLITE_STATIC);
    // The length is passed in bytes, and value is not copied: it has to outlive the step below.
    sqlite3_bind_text(s.insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(s.insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(s.bare));
    sqlite3_reset(s.insert);
}

void SaveInt(benchmark::State& state) {
    PlayerPrefsGame& prefs = Stores().prefs;
    int32_t i = 0;
    for (auto _ : state) prefs.SaveData(PersistenceKey::CarId, i++);
}

void SaveIntBaseline(benchmark::State& state) {
    auto& s = Stores();
    int i = 0;
    // The key stays the same, so after the first insert each iteration replaces that one row and
    // the table does not grow.
    for (auto _ : state) BareInsertInt(s, "CarId", i++);
}

// The whole save of a weapon record as the profile does it: build the record, serialise, store.
void SaveSkillsLevel(benchmark::State& state) {
    PlayerPrefsGame& prefs = Stores().prefs;
    int level = 1;
    for (auto _ : state) {
        nlohmann::ordered_json record;
        record["0"] = {{"sizeLv", level}, {"durationLv", 1}};
        // Cycles through 1 to 9 (8 gives 9, 9 gives 1), so the level stays one digit and the
        // serialised text keeps the length of the baseline's.
        level = level % 9 + 1;
        prefs.SaveData(PersistenceKey::SkillsLevel, record.dump());
    }
}

void SaveSkillsLevelBaseline(benchmark::State& state) {
    auto& s = Stores();
    // Made once outside the loop: the baseline pays only for the store, so the ratio also shows
    // the cost of building and serialising the record.
    const std::string text = R"({"0":{"sizeLv":1,"durationLv":1}})";
    for (auto _ : state) BareInsertText(s, "SkillsLevel", text);
}

void ReadInt(benchmark::State& state) {
    PlayerPrefsGame& prefs = Stores().prefs;
    // Stored before timing so that the reads find a value instead of falling back to the default
    // 0.
    prefs.SaveData(PersistenceKey::CurSkillId, 2);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetDataInt(PersistenceKey::CurSkillId, 0));
}

void ReadIntBaseline(benchmark::State& state) {
    auto& s = Stores();
    BareInsertInt(s, "CurSkillId", 2);
    for (auto _ : state) {
        sqlite3_bind_text(s.select, 1, "CurSkillId", -1, SQLITE_STATIC);
        // Column 1 is value; column 0 is kind, which is selected but not read.
        if (sqlite3_step(s.select) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(s.select, 1));
        sqlite3_reset(s.select);
    }
}

}  // namespace

// The names pair the entries: bench/main.cpp drops "/baseline" from the second name of each pair
// and divides the first one's time by it.
BENCHMARK(SaveInt)->Name("PlayerPrefsGame/SaveData_int");
BENCHMARK(SaveIntBaseline)->Name("PlayerPrefsGame/SaveData_int/baseline");
BENCHMARK(SaveSkillsLevel)->Name("PlayerPrefsGame/SaveData_SkillsLevel");
BENCHMARK(SaveSkillsLevelBaseline)->Name("PlayerPrefsGame/SaveData_SkillsLevel/baseline");
BENCHMARK(ReadInt)->Name("PlayerPrefsGame/GetDataInt");
BENCHMARK(ReadIntBaseline)->Name("PlayerPrefsGame/GetDataInt/baseline");
