/*
 * Checks the preferences store and the data folder lock against real files in a temporary folder
 * that is new for each test. Store tests write through one store object, let it go out of scope or
 * reset it, then open the same path again, so what they read back came from disk. A raw SQLite
 * helper looks at or edits the same file beside the store, and parameterized cases hand the store
 * files it must set aside. The folder tests hold one lock object while trying to open the same
 * folder or store by another route. Object lifetimes matter throughout, because destroying a store
 * or folder is what closes it or frees its lock.
 */
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/prefs/DataFolder.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefsKind;
using engine::PrefsStore;
using engine::PrefsValue;

// The googletest fixture is built anew for each test, so no file or log line carries over. Stores
// are locals of the test bodies and are therefore closed before the fixture removes the folder.
class PrefsStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir.path() / PrefsStore::kFileName; }
    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
};

// Runs SQL on the file directly, as the sqlite3 tool would; returns the first column of the first row.
std::string Sql(const std::filesystem::path& file, const std::string& sql) {
    // Failures come back as text starting with "error: ", so a comparison at the call site fails
    // and shows SQLite's message. A statement without rows, such as an UPDATE, gives an empty
    // string, and so does a NULL in the first column.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            out = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        out = std::string("error: ") + sqlite3_errmsg(db);
    }
    // The statement must be finalized before the close, since sqlite3_close refuses while one is
    // outstanding. After a failed prepare stmt is null, which finalize accepts as a no-op.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST_F(PrefsStoreTest, ValuesSurviveReopeningWithTheirKinds) {
    // The values sit at the edges of each kind: both int32 limits, the smallest and largest
    // positive floats, an empty string that must not turn into an absent key, and a key that would
    // break SQL built by pasting text. The explicit length 3 keeps the zero byte and the "b" after
    // it; without it the string would end at "a".
    const std::vector<std::pair<std::string, PrefsValue>> cases = {
        {"zero", int32_t{0}},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"gold", 123.25f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"json", std::string(R"({"0":{"sizeLv":1,"durationLv":1}})")},
        {"empty", std::string()},
        {"chinese", std::string("已清除 正式 用户 数据")},
        {"nul inside", std::string("a\0b", 3)},
        {"key with 'quotes\" and ; DROP TABLE prefs; --", std::string("x")},
    };
    {
        // The inner scope closes this store before the next one opens, so the values are read from
        // the file and not from the object that wrote them.
        auto store = PrefsStore::Open(File());
        for (auto& [k, v] : cases) store->Set(k, v);
    }
    auto store = PrefsStore::Open(File());
    for (auto& [k, v] : cases) {
        SCOPED_TRACE(k);
        auto got = store->Get(k);
        ASSERT_TRUE(got.has_value());
        // The variant index tells the kind, so an int that came back as a float would be caught
        // here by name of kind before the values are compared.
        EXPECT_EQ(got->index(), v.index());
        EXPECT_TRUE(*got == v);
    }
    // Equal counts show that no two keys were merged and no extra row was added.
    EXPECT_EQ(store->Entries().size(), cases.size());
}

TEST_F(PrefsStoreTest, AKeyHoldsOneKindAndAnotherKindReplacesIt) {
    auto store = PrefsStore::Open(File());
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->GetInt("Gold"), 5);
    // Reading with the getter of another kind gives nullopt; the 5 is not converted to 5.0 or "5".
    EXPECT_EQ(store->GetFloat("Gold"), std::nullopt);
    EXPECT_EQ(store->GetString("Gold"), std::nullopt);

    store->SetFloat("Gold", 5.5f);
    EXPECT_EQ(store->GetInt("Gold"), std::nullopt);
    EXPECT_EQ(store->GetFloat("Gold"), 5.5f);

    store->SetString("Gold", "5");
    EXPECT_EQ(store->GetFloat("Gold"), std::nullopt);
    EXPECT_EQ(store->GetString("Gold"), "5");
    // One row, its kind column telling what it is.
    EXPECT_EQ(Sql(File(), "SELECT count(*) FROM prefs"), "1");
    // The value column has no declared type, so SQLite applies no conversion and the text "5"
    // stays text. With a numeric column type it would be turned into an integer.
    EXPECT_EQ(Sql(File(), "SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'Gold'"),
              "string:text");
}

TEST_F(PrefsStoreTest, TheFileHasTheSaveFormatLayoutAndWalMode) {
    {
        auto store = PrefsStore::Open(File());
        store->SetInt("a", 1);
        store->SetFloat("b", 0.5f);
        store->SetString("c", "t");
    }
    // SQLite keeps the text of the CREATE TABLE statement, so this comparison is exact down to
    // spacing. Changing how the store words its schema fails here even if the columns stay the
    // same.
    EXPECT_EQ(Sql(File(), "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
    // WAL mode is recorded in the database file, which is why a separate connection opened after
    // the store has closed still reports it.
    EXPECT_EQ(Sql(File(), "PRAGMA journal_mode"), "wal");
    // The inner ORDER BY fixes the row order that group_concat joins, giving one string to
    // compare. The typeof part checks how SQLite really stored the value, apart from what the kind
    // column claims.
    EXPECT_EQ(Sql(File(),
                  "SELECT group_concat(key || '=' || kind || ':' || typeof(value), ',') FROM "
                  "(SELECT * FROM prefs ORDER BY key)"),
              "a=int:integer,b=float:real,c=string:text");
}

TEST_F(PrefsStoreTest, DeleteAndList) {
    auto store = PrefsStore::Open(File());
    store->SetInt("b", 2);
    store->SetInt("a", 1);
    store->SetString("C", "x");
    EXPECT_TRUE(store->HasKey("a"));
    store->DeleteKey("a");
    // Deleting a key that does not exist must pass quietly; an exception here would fail the test.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a"), std::nullopt);
    auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "C");  // byte order: upper case first
    EXPECT_EQ(entries[0].Kind(), PrefsKind::String);
    EXPECT_EQ(entries[1].key, "b");
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

// SQLite turns a bound NaN into NULL, and the value column is NOT NULL, so a NaN has no stored
// form. The test wants an error that names NaN and the earlier 3.0 left untouched.
TEST_F(PrefsStoreTest, NaNIsRefusedWithAClearErrorAndTheOldValueStays) {
    auto store = PrefsStore::Open(File());
    store->SetFloat("Gold", 3.0f);
    try {
        store->SetFloat("Gold", std::nanf(""));
        FAIL() << "NaN was accepted";
    } catch (const engine::PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find("NaN"), std::string::npos) << e.what();
    }
    EXPECT_EQ(store->GetFloat("Gold"), 3.0f);
}

TEST_F(PrefsStoreTest, AHandEditedRowOfTheWrongTypeReadsAsAbsentWithAWarning) {
    { PrefsStore::Open(File())->SetInt("x", 1); }
    // Only the value changes, so the row still says kind "int" while holding text. The empty
    // result means the UPDATE ran without an error.
    EXPECT_EQ(Sql(File(), "UPDATE prefs SET value = 'text' WHERE key = 'x'"), "");
    auto store = PrefsStore::Open(File());
    EXPECT_EQ(store->Get("x"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"x\""), 1u);
}

// One way to spoil a store file. The name becomes the suffix of the generated test name, so it may
// hold only letters, digits and underscores.
struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
};

// The text lacks the signature that starts an SQLite file, so this is the case where the file is
// not a database at all. An existing file is truncated first, which lets a test ruin a store that
// was just created.
void WriteGarbage(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary)
        << "this is not a database at all, just some text and bytes \x01\x02\x03";
}

// The store has to close first so that its rows are moved from the WAL into the main file. 400
// values of 200 characters take at least 80,000 bytes, far beyond the part that is overwritten, so
// the file keeps its size.
void BreakPages(const std::filesystem::path& file) {
    {
        auto store = PrefsStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // Keep the header (page 1) and overwrite the middle of the file with noise.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // With 4096-byte pages, the noise covers bytes 12288 to 28671, which are pages 4 to 7. The
    // first page still looks valid, so the damage shows only to a check that reads further than
    // the header.
    f.seekp(4096 * 3);
    for (int i = 0; i < 4096 * 4; ++i) f.put(static_cast<char>((i * 131) ^ 0x5a));
}

// The result is a healthy SQLite database whose prefs table has other columns. It must count as
// damaged because of its layout, not because of broken bytes.
void ForeignTable(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class PrefsStoreDamageTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, DamagedFileIsMovedAsideLoggedAndANewStoreWorks) {
    GetParam().damage(File());
    // The size is taken before the open, since opening moves this file away and puts a new store
    // at the same path.
    auto originalSize = std::filesystem::file_size(File());
    auto store = PrefsStore::Open(File());
    ASSERT_FALSE(store->DamagedCopy().empty());
    auto name = store->DamagedCopy().filename().string();
    EXPECT_EQ(name.rfind("prefs.sqlite3.damaged-", 0), 0u) << name;
    // Comparing lengths checks the timestamp's shape without knowing the time: 22 characters of
    // prefix plus 15 for the date and time make 37.
    EXPECT_EQ(name.size(), std::string("prefs.sqlite3.damaged-YYYYMMDD-HHMMSS").size()) << name;
    EXPECT_EQ(std::filesystem::file_size(store->DamagedCopy()), originalSize)
        << "the damaged file is kept as it was";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is damaged"), 1u);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("isNewUser", 0);
    store.reset();
    // The stored value is 0, yet an absent key would still fail, because an empty optional does
    // not equal 0.
    EXPECT_EQ(PrefsStore::Open(File())->GetInt("isNewUser"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsStoreDamageTest,
                         ::testing::Values(DamageCase{"Garbage", WriteGarbage},
                                           DamageCase{"BrokenPages", BreakPages},
                                           DamageCase{"ForeignTable", ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timestamp in the name counts whole seconds, and these two opens can fall within the same
// one. The second copy must still get its own name and not overwrite the first.
TEST_F(PrefsStoreTest, DamagedCopiesGetDistinctNames) {
    WriteGarbage(File());
    auto first = PrefsStore::Open(File())->DamagedCopy();
    WriteGarbage(File());
    auto second = PrefsStore::Open(File())->DamagedCopy();
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

// SQLite itself treats a zero-length file as an empty database, so there is nothing to set aside.
TEST_F(PrefsStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    std::ofstream(File()).close();
    auto store = PrefsStore::Open(File());
    EXPECT_TRUE(store->DamagedCopy().empty());
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

// The store does not create its parent folder; opening a DataFolder does that.
TEST_F(PrefsStoreTest, AMissingFolderIsAnErrorNotDamage) {
    EXPECT_THROW(PrefsStore::Open(dir.path() / "no such folder" / PrefsStore::kFileName), engine::PrefsError);
}

TEST_F(PrefsStoreTest, ReadOnlyOpenReadsWhileTheWriterIsOpenAndChangesNothing) {
    auto writer = PrefsStore::Open(File());
    writer->SetInt("a", 1);
    auto reader = PrefsStore::OpenReadOnly(File());
    EXPECT_EQ(reader->GetInt("a"), 1);
    writer->SetInt("a", 2);
    // The reader was opened before this write, so seeing 2 shows that it does not stay on the
    // state it first read.
    EXPECT_EQ(reader->GetInt("a"), 2);
    EXPECT_THROW(reader->SetInt("a", 3), engine::PrefsError);
    reader.reset();
    writer.reset();
    // Also once the writer is gone and the WAL files are cleaned up.
    EXPECT_EQ(PrefsStore::OpenReadOnly(File())->GetInt("a"), 2);
    EXPECT_THROW(PrefsStore::OpenReadOnly(dir.path() / "missing.sqlite3"), engine::PrefsError);
    // Opening a missing file read-only must not leave an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.sqlite3"));
}

TEST_F(PrefsStoreTest, ReadOnlyOpenOfADamagedFileReportsItAndLeavesItInPlace) {
    WriteGarbage(File());
    EXPECT_THROW(PrefsStore::OpenReadOnly(File()), engine::PrefsError);
    // One directory entry means the garbage file is still there, with no damaged copy, new store
    // or WAL file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DataFolderTest, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstIsGone) {
    prefs_test::TempDir dir;
    auto folder = dir.path() / "data";
    {
        auto first = engine::DataFolder::Open(folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(first.File("prefs.sqlite3"), std::filesystem::absolute(folder) / "prefs.sqlite3");
        try {
            // The refusal also holds within one process, which is what lets the test play both
            // copies itself.
            engine::DataFolder::Open(folder);
            FAIL() << "second lock was granted";
        } catch (const engine::DataFolderError& e) {
            EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::InUse);
            EXPECT_NE(std::string(e.what()).find("in use by another running copy"), std::string::npos)
                << e.what();
        }
        // A moved-from folder no longer holds anything; the moved-to one still holds the lock.
        auto moved = std::move(first);
        EXPECT_THROW(engine::DataFolder::Open(folder), engine::DataFolderError);
    }
    // Both the moved-from and the moved-to object are gone by now, so the lock is free.
    EXPECT_NO_THROW(engine::DataFolder::Open(folder));
}

// A lock held only on the lock file would be lost to newcomers once its name is removed, because a
// newly created file is a different one with no lock on it. The folder must therefore stay refused
// by something beyond that file.
TEST(DataFolderTest, DeletingTheLockFileDoesNotLetASecondCopyIn) {
    prefs_test::TempDir dir;
    auto folder = dir.path() / "data";
    auto first = engine::DataFolder::Open(folder);
    ASSERT_TRUE(std::filesystem::remove(folder / engine::DataFolder::kLockFileName));
    try {
        engine::DataFolder::Open(folder);
        FAIL() << "a deleted lock file handed the folder to a second copy";
    } catch (const engine::DataFolderError& e) {
        EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::InUse) << e.what();
    }
    // Nor does replacing the file with a fresh one.
    std::ofstream(folder / engine::DataFolder::kLockFileName) << "0\n";
    EXPECT_THROW(engine::DataFolder::Open(folder), engine::DataFolderError);
}

TEST(DataFolderTest, TwoFoldersSharingOneStoreFileAreOneFolder) {
    prefs_test::TempDir dir;
    const auto first = dir.path() / "first", symbolic = dir.path() / "symbolic", hard = dir.path() / "hard";
    // The pointer lets the test release the first folder at a chosen point, while the other paths
    // still exist.
    auto holder = std::make_unique<engine::DataFolder>(engine::DataFolder::Open(first));
    ASSERT_TRUE(std::filesystem::exists(first / PrefsStore::kFileName));
    std::filesystem::create_directories(symbolic);
    std::filesystem::create_directories(hard);
    std::filesystem::create_symlink(first / PrefsStore::kFileName, symbolic / PrefsStore::kFileName);
    std::filesystem::create_hard_link(first / PrefsStore::kFileName, hard / PrefsStore::kFileName);
    for (const auto& other : {symbolic, hard}) {
        try {
            engine::DataFolder::Open(other);
            FAIL() << other << " was opened while its store is in use";
        } catch (const engine::DataFolderError& e) {
            EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::InUse) << e.what();
            // Named by the file the path reaches (a hard link is a name of its own).
            const auto reached = std::filesystem::canonical(other / PrefsStore::kFileName);
            // Resolving the symbolic link leads to the first folder's path, while a hard link
            // resolves to its own path. The two sides are thus both true for the symbolic case and
            // both false for the hard one.
            EXPECT_EQ(reached == std::filesystem::canonical(first / PrefsStore::kFileName), other == symbolic);
            EXPECT_NE(std::string(e.what()).find("its store " + reached.string() + " is in use"), std::string::npos)
                << e.what();
        }
    }
    // A refused folder let go of its own locks; once the first is closed, either opens.
    holder.reset();
    auto second = engine::DataFolder::Open(symbolic);
    // The roles are now swapped: the folder reached through the link holds the shared store, so
    // the folder with the original name is refused.
    EXPECT_THROW(engine::DataFolder::Open(first), engine::DataFolderError);
}

TEST(DataFolderTest, ALinkToAMissingPlaceIsNamedAsSuch) {
    prefs_test::TempDir dir;
    const auto link = dir.path() / "data";
    std::filesystem::create_symlink(dir.path() / "gone" / "away", link);
    try {
        engine::DataFolder::Open(link);
        FAIL() << "a dangling link was opened";
    } catch (const engine::DataFolderError& e) {
        EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::Unusable);
        EXPECT_NE(std::string(e.what()).find("is a symbolic link to a missing place (" +
                                             (dir.path() / "gone" / "away").string() + ")"),
                  std::string::npos)
            << e.what();
    }
    // Opening must not create the link's target, although a plain missing folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
    // A link to a folder that exists is that folder.
    std::filesystem::create_directories(dir.path() / "gone" / "away");
    EXPECT_NO_THROW(engine::DataFolder::Open(link));
}

TEST(DataFolderTest, AnEarlierBuildHoldingOnlyTheLockFileKeepsTheFolder) {
    prefs_test::TempDir dir;
    int fd = ::open((dir.path() / engine::DataFolder::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The lock is taken directly on the lock file, without a DataFolder, to stand for a program
    // that knows only that file. LOCK_NB makes the call fail at once instead of waiting.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    try {
        engine::DataFolder::Open(dir.path());
        FAIL() << "the lock file's holder was ignored";
    } catch (const engine::DataFolderError& e) {
        EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::InUse) << e.what();
    }
    ::close(fd);
    // The failed attempt let go of the folder again.
    EXPECT_NO_THROW(engine::DataFolder::Open(dir.path()));
}

TEST(DataFolderTest, APathThatIsAFileCannotBeUsed) {
    prefs_test::TempDir dir;
    auto file = dir.path() / "plain-file";
    std::ofstream(file) << "x";
    try {
        engine::DataFolder::Open(file);
        FAIL() << "a file was accepted as the data folder";
    } catch (const engine::DataFolderError& e) {
        EXPECT_EQ(e.GetReason(), engine::DataFolderError::Reason::Unusable);
    }
    // A folder below a plain file cannot be created, so this path must fail as well; only the
    // error type is checked.
    EXPECT_THROW(engine::DataFolder::Open(file / "below"), engine::DataFolderError);
}

}  // namespace
