/*
 * Keeps typed key/value preferences in one SQLite table and turns SQLite failures into PrefsError.
 * Opening for writing verifies the file and moves a damaged one aside; the constructor then
 * prepares the statements that later calls reuse. A change is checked, announced as Committing,
 * carried out under mutex_ and announced as Committed once the lock is released. Reads take the
 * same mutex, because they share prepared statements, and treat a row whose kind and value
 * disagree as absent.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFiles.h"

namespace engine {

// These words are what the kind column holds and what ParsePrefsKind reads back, so changing one
// makes existing rows read as absent.
const char* PrefsKindName(PrefsKind kind) {
    switch (kind) {
        case PrefsKind::Int:
            return "int";
        case PrefsKind::Float:
            return "float";
        case PrefsKind::String:
            return "string";
    }
    return "?";
}

std::optional<PrefsKind> ParsePrefsKind(std::string_view name) {
    if (name == "int") return PrefsKind::Int;
    if (name == "float") return PrefsKind::Float;
    if (name == "string") return PrefsKind::String;
    return std::nullopt;
}

// Relies on the order of the alternatives in PrefsValue: int32_t first, float second, the string
// last. Reordering them would store values under the wrong kind.
PrefsKind KindOf(const PrefsValue& value) {
    switch (value.index()) {
        case 0:
            return PrefsKind::Int;
        case 1:
            return PrefsKind::Float;
        default:
            return PrefsKind::String;
    }
}

std::string PrefsValueText(const PrefsValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        // Shortest text that reads back as the same float.
        char buf[32];
        // Nine significant digits are enough for any float. 0.1f already matches at 6 and gives
        // "0.1"; 16777216 fails at 6 and 7 and matches at 8. NaN equals nothing, so it runs
        // through all the precisions and keeps the last text.
        for (int precision = 6; precision <= 9; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(*f));
            if (std::strtof(buf, nullptr) == *f) break;
        }
        return buf;
    }
    return std::get<std::string>(value);
}

PrefsFault PrefsError::Fault() const {
    // The low byte is SQLite's primary code; the higher bits only add detail. For example 778 (a
    // failed write) & 0xff is 10, SQLITE_IOERR, and so a DiskError.
    switch (code_ & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return PrefsFault::ReadOnly;
        case SQLITE_FULL:
            return PrefsFault::DiskFull;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return PrefsFault::DiskError;
        default:
            return PrefsFault::Other;
    }
}

namespace {

// Shared by all stores of the process, and atomic because it may be replaced while another thread
// is committing.
std::atomic<PrefsCommitObserver> commitObserver{nullptr};

// The environment's crash hook, read once per process.
struct CommitHook {
    // Zero or less means never exit; atol also gives 0 for text that is not a number.
    long exitAfter = 0;
    std::FILE* log = nullptr;
    // Counts across all stores, and only while the exit or the log is in use.
    long commits = 0;
    std::mutex mutex;

    CommitHook() {
        if (const char* n = std::getenv("PELLORIN_PREFS_EXIT_AFTER_COMMITS")) exitAfter = std::atol(n);
        if (const char* file = std::getenv("PELLORIN_PREFS_COMMIT_LOG"); file && *file) log = std::fopen(file, "a");
    }
};

CommitHook& Hook() {
    // Built at the first commit that reaches Committed, so the environment variables must be set
    // before then.
    static CommitHook hook;
    return hook;
}

// Announces an attempt, not a result: when the change then throws, no Committed follows.
void Committing(const std::vector<std::string>& keys) {
    // Loaded once, so the null test and the call see the same observer even if it is replaced in
    // between.
    if (auto observer = commitObserver.load()) observer(PrefsCommitPhase::Committing, keys);
}

// Everything that watches commits learns of one that has just reached the disk.
void Committed(const std::vector<std::string>& keys) {
    if (auto observer = commitObserver.load()) observer(PrefsCommitPhase::Committed, keys);
    CommitHook& hook = Hook();
    if (hook.exitAfter <= 0 && !hook.log) return;
    // Keeps the count, the log line and the exit together, so numbers appear in the log in order.
    std::lock_guard lock(hook.mutex);
    ++hook.commits;
    if (hook.log) {
        std::string line = "commit " + std::to_string(hook.commits) + ":";
        for (const auto& key : keys) line += " " + key;
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), hook.log);
        // _exit does not flush stdio buffers, so the line has to leave the process before the exit
        // below.
        std::fflush(hook.log);
    }
    // Ends the process without destructors or exit handlers, so the store is not closed, much as
    // in a crash. With a limit of 3 the third commit is on disk and logged, and a fourth is never
    // counted.
    if (hook.exitAfter > 0 && hook.commits >= hook.exitAfter) _exit(kPrefsExitCode);
}

// Raised while checking a freshly opened file: the file is not a usable store and goes aside.
struct DamagedFile {
    // Not a std::exception, so Open and OpenReadOnly must catch it by its own type and turn it
    // into a PrefsError or a fresh start.
    std::string reason;
};

bool IsDamageCode(int rc) {
    return IsSqliteDamageCode(rc);
}

std::string ErrorText(sqlite3* db, int rc) {
    // With a connection the text describes its latest failed call, so ask before making another
    // call on it. The bare code's text serves when there is no connection.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Runs a statement without parameters and returns the first column of every row.
std::vector<std::string> Query(sqlite3* db, const char* sql, int* rcOut) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto* text = sqlite3_column_text(stmt, 0);
            // SQLite's text pointer is valid only until the next step, hence the copy; a NULL
            // column becomes an empty string.
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Also right after a failed prepare, since finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    *rcOut = rc;
    return rows;
}

// Runs `sql`; a damage code means the file goes aside, anything else is an error of its own.
std::vector<std::string> Check(sqlite3* db, const char* sql, const std::filesystem::path& file) {
    int rc = SQLITE_OK;
    auto rows = Query(db, sql, &rc);
    if (rc == SQLITE_OK) return rows;
    std::string message = ErrorText(db, rc);
    if (IsDamageCode(rc)) throw DamagedFile{message};
    throw PrefsError("preferences store " + file.string() + ": " + sql + " failed: " + message);
}

// The table must have exactly the save format's columns, keyed by `key`.
void CheckLayout(sqlite3* db, const std::filesystem::path& file, bool readOnly) {
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    std::vector<std::pair<std::string, int>> columns;  // name, primary-key position
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // In table_info, column 1 is the name and column 5 the position in the primary key,
            // counted from 1, with 0 for columns outside it.
            auto* name = sqlite3_column_text(stmt, 1);
            columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "",
                                 sqlite3_column_int(stmt, 5));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        std::string message = ErrorText(db, rc);
        if (IsDamageCode(rc)) throw DamagedFile{message};
        throw PrefsError("preferences store " + file.string() + ": cannot read its layout: " + message);
    }
    // A missing table gives no rows rather than an error. A read-only opening cannot create it, so
    // this is reported as an error and not as damage.
    if (columns.empty() && readOnly)
        throw PrefsError("preferences store " + file.string() + " has no prefs table");
    // Order counts as well as names and key positions; declared types and NOT NULL are not
    // compared.
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"kind", 0}, {"value", 0}};
    if (columns != expected)
        throw DamagedFile{"its prefs table is not the (key, kind, value) layout of a store"};
}

// Returns a connection the caller must close; on any exception it is closed here.
sqlite3* OpenChecked(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK) {
            std::string message = ErrorText(db, rc);
            if (IsDamageCode(rc)) throw DamagedFile{message};
            throw PrefsError("cannot open preferences store " + file.string() + ": " + message);
        }
        // From here on result codes carry extra detail in their higher bits, which
        // PrefsError::Fault masks off again.
        sqlite3_extended_result_codes(db, 1);
        // The data folder lock keeps other copies of the game away; a tool reading at the same moment
        // only needs a short wait.
        sqlite3_busy_timeout(db, 5000);
        // The journal mode touches the file header first, so a file that is not a database stops here.
        auto mode = Check(db, "PRAGMA journal_mode=WAL", file);
        if (mode.empty() || mode[0] != "wal")
            throw PrefsError("preferences store " + file.string() + ": cannot switch to WAL mode");
        // FULL: in WAL mode this syncs the log at every commit, so a save survives a crash or power cut
        // as soon as it returns. NORMAL would only sync at checkpoints.
        Check(db, "PRAGMA synchronous=FULL", file);
        // A sound file answers with the single row "ok"; otherwise the rows describe problems, and
        // the first one becomes the reason.
        auto check = Check(db, "PRAGMA quick_check", file);
        if (check.empty() || check[0] != "ok")
            throw DamagedFile{"quick_check reports: " + (check.empty() ? std::string("nothing") : check[0])};
        // The value column has no declared type, so SQLite stores integers, floats and text as
        // they were bound, which DecodeQuiet depends on. An existing table with another layout is
        // left as it is here and caught by CheckLayout.
        Check(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT "
              "NULL)",
              file);
        CheckLayout(db, file, false);
        return db;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

}  // namespace

// Takes effect for every store in the process; null switches the notifications off.
void SetPrefsCommitObserver(PrefsCommitObserver observer) {
    commitObserver.store(observer);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::filesystem::path damagedCopy;
    try {
        // Only DamagedFile leads to a fresh start. A PrefsError, such as one for a locked file,
        // passes straight to the caller and leaves the file in place.
        db = OpenChecked(file);
    } catch (const DamagedFile& damaged) {
        try {
            // If the move fails, opening stops here, so the damaged file is not replaced by a new
            // one.
            damagedCopy = MoveDatabaseAside(file);
        } catch (const std::runtime_error& e) {
            throw PrefsError("preferences store " + file.string() + " is damaged (" + damaged.reason +
                             ") and " + e.what());
        }
        log::Error("preferences store " + file.string() + " is damaged (" + damaged.reason +
                   "); kept it as " + damagedCopy.string() + " and started a new, empty store");
        try {
            // The path is free now, so this creates an empty store. There is one retry only:
            // damage found again becomes an error.
            db = OpenChecked(file);
        } catch (const DamagedFile& again) {
            throw PrefsError("preferences store " + file.string() +
                             " is still unusable after a fresh start: " + again.reason);
        }
    }
    // The constructor owns the connection from its first line and closes it if it throws, so it
    // must not be closed here as well.
    std::unique_ptr<PrefsStore> store(new PrefsStore(db, file, false));
    // Stays empty when the file opened without damage.
    store->damagedCopy_ = damagedCopy;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined is reported as missing instead
    // of throwing a filesystem error.
    if (!std::filesystem::is_regular_file(file, ec))
        throw PrefsError("preferences store " + file.string() + " does not exist");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw PrefsError("cannot open preferences store " + file.string() + ": " + ErrorText(db, rc));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
        // A reader moves nothing aside and creates nothing, so damage is only reported. Just the
        // layout is checked here; quick_check is not run.
        try {
            CheckLayout(db, file, true);
        } catch (const DamagedFile& damaged) {
            throw PrefsError("preferences store " + file.string() + " is damaged: " + damaged.reason);
        }
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(db, file, true));
}

PrefsStore::PrefsStore(sqlite3* db, std::filesystem::path file, bool readOnly)
    : db_(db), file_(std::move(file)), readOnly_(readOnly) {
    try {
        Prepare();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup is
        // repeated here. Statements that were not prepared must be null, which finalize ignores.
        for (auto* stmt : {upsert_, select_, delete_, deleteAll_, list_}) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
        throw;
    }
}

PrefsStore::~PrefsStore() {
    // Statements go before their connection, because sqlite3_close_v2 keeps it alive until the
    // last of them is finalized.
    for (auto* stmt : {upsert_, select_, delete_, deleteAll_, list_}) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

void PrefsStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            Fail(std::string("cannot prepare \"") + sql + "\"");
    };
    prepare("SELECT kind, value FROM prefs WHERE key = ?1", &select_);
    prepare("SELECT key, kind, value FROM prefs ORDER BY key", &list_);
    // A read-only store has no writing statements; CheckWritable has to stop each writer before it
    // reaches one.
    if (readOnly_) return;
    // A key keeps one row even when its type changes, as kind and value are replaced together.
    prepare(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        &upsert_);
    prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
    prepare("DELETE FROM prefs", &deleteAll_);
}

void PrefsStore::Fail(const std::string& what, int rc) const {
    // Callers without a result code leave rc at 0 and get the connection's latest one. The message
    // comes from the connection too, so call this before anything else uses db_.
    if (rc == 0) rc = sqlite3_extended_errcode(db_);
    throw PrefsError(what + " (preferences store " + file_.string() + "): " + sqlite3_errmsg(db_), rc);
}

namespace {
// Resets a statement on every way out so the next call starts clean and no read lock lingers.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        // Reset repeats the error of the last step, which the caller has already handled, so its
        // result is ignored.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The length is passed because a string_view need not end in a null byte, and SQLite takes its
    // own copy of the bytes.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A row as stored; a row whose kind and value do not agree (edited by hand) reads as nothing.
std::optional<PrefsValue> DecodeQuiet(sqlite3_stmt* stmt, int kindColumn) {
    auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, kindColumn));
    auto kind = ParsePrefsKind(kindText ? kindText : "");
    // Expects the value in the column right after its kind. The type is read before the value is,
    // since a conversion could change what SQLite reports.
    int type = sqlite3_column_type(stmt, kindColumn + 1);
    if (kind == PrefsKind::Int && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, kindColumn + 1);
        // SQLite integers have 64 bits; 3000000000 does not fit an int32_t and reads as absent
        // instead of being cut down.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return PrefsValue(static_cast<int32_t>(v));
    } else if (kind == PrefsKind::Float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // A whole number stored as an integer under kind float is accepted, so 2 reads as 2.0f.
        return PrefsValue(static_cast<float>(sqlite3_column_double(stmt, kindColumn + 1)));
    } else if (kind == PrefsKind::String && type == SQLITE_TEXT) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, kindColumn + 1));
        int size = sqlite3_column_bytes(stmt, kindColumn + 1);
        // Built from the byte count, so text with embedded null bytes comes back whole.
        return PrefsValue(std::string(text, static_cast<size_t>(size)));
    }
    return std::nullopt;
}

void WarnMismatch(std::string_view key, const char* kindText, const std::filesystem::path& file) {
    log::Warning("preferences store " + file.string() + ": key \"" + std::string(key) +
                 "\" holds a value of kind '" + (kindText ? kindText : "") +
                 "' that does not match its column type; it reads as absent");
}

std::optional<PrefsValue> Decode(sqlite3_stmt* stmt, int kindColumn, std::string_view key,
                                 const std::filesystem::path& file) {
    if (auto value = DecodeQuiet(stmt, kindColumn)) return value;
    WarnMismatch(key, reinterpret_cast<const char*>(sqlite3_column_text(stmt, kindColumn)), file);
    return std::nullopt;
}
}  // namespace

void PrefsStore::CheckWritable() const {
    // Carries SQLITE_READONLY so that Fault() gives ReadOnly, just as when SQLite itself refuses
    // the write.
    if (readOnly_) throw PrefsError("preferences store " + file_.string() + " is open for reading only", SQLITE_READONLY);
}

namespace {
void CheckStorable(std::string_view key, const PrefsValue& value, const std::filesystem::path& file) {
    // SQLite turns a bound NaN into NULL, which the NOT NULL column would refuse with a less
    // helpful message. Infinities pass.
    if (auto* f = std::get_if<float>(&value); f && std::isnan(*f))
        throw PrefsError("cannot store NaN under key \"" + std::string(key) + "\" (preferences store " +
                         file.string() + ")");
}
}  // namespace

// The caller must hold mutex_. Outside a transaction the statement commits by itself; inside Apply
// it belongs to Apply's transaction.
void PrefsStore::Upsert(std::string_view key, const PrefsValue& value) {
    StatementUse use{upsert_};
    BindKey(upsert_, key);
    // The kind names are string literals that outlive the statement, so SQLite need not copy them.
    sqlite3_bind_text(upsert_, 2, PrefsKindName(KindOf(value)), -1, SQLITE_STATIC);
    if (auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        // Every float fits a double exactly, so the cast back in DecodeQuiet returns the same
        // number.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (int rc = sqlite3_step(upsert_); rc != SQLITE_DONE) Fail("cannot save key \"" + std::string(key) + "\"", rc);
}

void PrefsStore::Write(std::string_view key, const PrefsValue& value) {
    CheckWritable();
    CheckStorable(key, value, file_);
    const std::vector<std::string> keys{std::string(key)};
    // After both checks, so a refused write is never announced.
    Committing(keys);
    {
        // The scope ends before Committed, so observers and the commit hook run without the store
        // locked.
        std::lock_guard lock(mutex_);
        Upsert(key, value);
    }
    Committed(keys);
}

void PrefsStore::Apply(const std::vector<PrefsWrite>& writes, bool deleteAllFirst) {
    CheckWritable();
    // Every value is checked before the transaction begins, so a NaN in the last entry leaves the
    // store as it was.
    for (const auto& w : writes)
        if (w.value) CheckStorable(w.key, *w.value, file_);
    // With nothing to change there is no transaction and no announcement.
    if (writes.empty() && !deleteAllFirst) return;
    std::vector<std::string> keys;
    keys.reserve(writes.size());
    for (const auto& w : writes) keys.push_back(w.key);
    Committing(keys);
    {
        std::lock_guard lock(mutex_);
        auto exec = [this](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
        // Takes the write lock at once, so a busy database fails here after the timeout and not
        // halfway through. It stands outside the try because there is nothing to roll back yet.
        if (int rc = exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) Fail("cannot begin a transaction", rc);
        try {
            // Has to come before the writes, which would otherwise be deleted with the old rows.
            if (deleteAllFirst) {
                StatementUse use{deleteAll_};
                if (int rc = sqlite3_step(deleteAll_); rc != SQLITE_DONE) Fail("cannot delete all keys", rc);
            }
            // Applied in order, so the last entry for a key wins: a = 1 followed by a without a
            // value leaves no a.
            for (const auto& w : writes) {
                if (w.value) {
                    Upsert(w.key, *w.value);
                } else {
                    StatementUse use{delete_};
                    BindKey(delete_, w.key);
                    if (int rc = sqlite3_step(delete_); rc != SQLITE_DONE)
                        Fail("cannot delete key \"" + w.key + "\"", rc);
                }
            }
            if (int rc = exec("COMMIT"); rc != SQLITE_OK) Fail("cannot commit a transaction", rc);
        } catch (...) {
            // A failed COMMIT may leave the transaction open; a rollback of none is harmless.
            if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
            throw;
        }
    }
    Committed(keys);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Write(key, PrefsValue(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Write(key, PrefsValue(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, PrefsValue(std::string(value)));
}
void PrefsStore::Set(std::string_view key, const PrefsValue& value) {
    Write(key, value);
}

// GetRaw has released the mutex by the time the warning is logged.
std::optional<PrefsValue> PrefsStore::Get(std::string_view key) {
    auto row = GetRaw(key);
    if (!row) return std::nullopt;
    if (!row->value) WarnMismatch(key, row->kind.c_str(), file_);
    return std::move(row->value);
}

// Returns nothing only for a missing key; a row that does not decode comes back with its kind and
// text but no value.
std::optional<PrefsRawRow> PrefsStore::GetRaw(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so the statement is reset before another thread can use it.
    StatementUse use{select_};
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read key \"" + std::string(key) + "\"", rc);
    PrefsRawRow row;
    auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    row.kind = kindText ? kindText : "";
    // Must precede the text read below: sqlite3_column_text may convert the value and upset the
    // type check in DecodeQuiet.
    row.value = DecodeQuiet(select_, 0);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    if (text) row.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
    return row;
}

// The typed getters do not convert: an int stored under the key makes GetFloat and GetString
// return nothing.
std::optional<int32_t> PrefsStore::GetInt(std::string_view key) {
    auto v = Get(key);
    if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
    return std::nullopt;
}

std::optional<float> PrefsStore::GetFloat(std::string_view key) {
    auto v = Get(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    return std::nullopt;
}

std::optional<std::string> PrefsStore::GetString(std::string_view key) {
    auto v = Get(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(std::move(*v));
    return std::nullopt;
}

// While on, SQLite refuses changes through this connection. readOnly_ stays as it is, so a write
// still passes CheckWritable and is announced before it fails.
void PrefsStore::SetQueryOnly(bool on) {
    std::lock_guard lock(mutex_);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, on ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, &error);
    // Copied first, because the buffer belongs to SQLite and is freed on the next line.
    std::string message = error ? error : "";
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw PrefsError("cannot switch query_only (preferences store " + file_.string() + "): " + message, rc);
}

// Looks for the row only, so it can be true for a key whose value Get reports as absent.
bool PrefsStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    StatementUse use{select_};
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read key \"" + std::string(key) + "\"");
    return rc == SQLITE_ROW;
}

// Deleting a key that is not there succeeds and is announced like any other commit.
void PrefsStore::DeleteKey(std::string_view key) {
    CheckWritable();
    const std::vector<std::string> keys{std::string(key)};
    Committing(keys);
    {
        std::lock_guard lock(mutex_);
        StatementUse use{delete_};
        BindKey(delete_, key);
        if (int rc = sqlite3_step(delete_); rc != SQLITE_DONE) Fail("cannot delete key \"" + std::string(key) + "\"", rc);
    }
    Committed(keys);
}

void PrefsStore::DeleteAll() {
    CheckWritable();
    // The list is empty because the deleted keys are not looked up, so observers see a commit that
    // names none.
    Committing({});
    {
        std::lock_guard lock(mutex_);
        StatementUse use{deleteAll_};
        if (int rc = sqlite3_step(deleteAll_); rc != SQLITE_DONE) Fail("cannot delete all keys", rc);
    }
    Committed({});
}

std::vector<PrefsEntry> PrefsStore::Entries() {
    std::lock_guard lock(mutex_);
    StatementUse use{list_};
    std::vector<PrefsEntry> entries;
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(list_, 0)));
        // Rows that do not decode are logged and left out, but stay in the file. The key is moved
        // only after Decode has used it.
        if (auto value = Decode(list_, 1, key, file_)) entries.push_back({std::move(key), std::move(*value)});
    }
    // A failure partway throws, so a shortened list is never returned as if complete.
    if (rc != SQLITE_DONE) Fail("cannot list keys");
    return entries;
}

}  // namespace engine
