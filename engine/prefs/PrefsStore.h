#pragma once
// The key-value preferences store: one SQLite database holding 32-bit integers, 32-bit floats and
// strings under text keys. Every write is its own transaction and is on disk when the call returns;
// Apply stores several writes in one transaction, so a crash keeps all of them or none.
// The file layout is a save format that later builds must keep reading:
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)
// with kind 'int', 'float' or 'string' so the three kinds never blur into each other.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What kind of trouble a failed write or read ran into, for a message a player can follow.
enum class PrefsFault { ReadOnly, DiskFull, DiskError, Other };

// A store that cannot be opened or written; the message carries SQLite's own words.
class PrefsError : public std::runtime_error {
  public:
    explicit PrefsError(const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message), code_(sqliteCode) {}
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int Code() const { return code_; }
    PrefsFault Fault() const;

  private:
    int code_ = 0;
};

enum class PrefsKind { Int, Float, String };

// "int", "float", "string": the texts in the kind column.
const char* PrefsKindName(PrefsKind kind);
std::optional<PrefsKind> ParsePrefsKind(std::string_view name);

using PrefsValue = std::variant<int32_t, float, std::string>;

PrefsKind KindOf(const PrefsValue& value);
// The value as a person reads it: integers and floats as numbers, strings as they are.
std::string PrefsValueText(const PrefsValue& value);

// A row as it lies in the file, whether or not its kind and value agree (a hand-edited or damaged
// row): the kind text, the value as SQLite gives it as text, and the decoded value when they agree.
struct PrefsRawRow {
    std::string kind;
    std::string text;
    std::optional<PrefsValue> value;
};

// One write of a transaction: a value to store under `key`, or nothing to delete the key.
struct PrefsWrite {
    std::string key;
    std::optional<PrefsValue> value;
};

// Called just before every transaction the store commits (a single write, a deletion, an Apply) and
// again once it is on disk, with the keys it writes (empty for a deletion of every key). Process-wide,
// for the crash tests.
enum class PrefsCommitPhase { Committing, Committed };
using PrefsCommitObserver = void (*)(PrefsCommitPhase phase, const std::vector<std::string>& keys);
void SetPrefsCommitObserver(PrefsCommitObserver observer);

// The crash tests' hook on the real game: when the environment holds
// PELLORIN_PREFS_EXIT_AFTER_COMMITS=N (N >= 1), the process ends with _exit(kPrefsExitCode) right after
// its N-th committed transaction, as a kill would; PELLORIN_PREFS_COMMIT_LOG=FILE appends one line per
// commit ("commit N: key key ..."), flushed before the exit.
inline constexpr int kPrefsExitCode = 86;

struct PrefsEntry {
    std::string key;
    PrefsValue value;
    PrefsKind Kind() const { return KindOf(value); }
};

class PrefsStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (or creates) the store in `file`. A file that is damaged or is not an SQLite database is
    // moved aside as "<file>.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm), logged, and replaced by
    // a new empty store. Any other failure (no permission, disk error) throws PrefsError.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    // Opens an existing store for reading only (tools); never creates, moves or changes anything.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& file);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found at open was moved to; empty when the file was sound.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }

    // A key holds one value of one kind: setting it with another kind replaces the old value.
    // Throw PrefsError when SQLite refuses the write (the value is then not stored).
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, const PrefsValue& value);
    // Every write in one transaction (BEGIN IMMEDIATE ... COMMIT), after deleting every key first when
    // `deleteAllFirst`. Throws PrefsError when any of it is refused; nothing is stored then.
    void Apply(const std::vector<PrefsWrite>& writes, bool deleteAllFirst = false);

    // Reads of an absent key, or of a key holding another kind, give nothing.
    std::optional<int32_t> GetInt(std::string_view key);
    std::optional<float> GetFloat(std::string_view key);
    std::optional<std::string> GetString(std::string_view key);
    std::optional<PrefsValue> Get(std::string_view key);
    // The row under `key` as stored, without complaint; nothing when the key is absent.
    std::optional<PrefsRawRow> GetRaw(std::string_view key);

    // Refuses every write from now on, as a read-only file does (SQLite's query_only): the writes throw
    // PrefsError with SQLite's read-only code. For tools, and for trying what the game does then.
    void SetQueryOnly(bool on);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every entry, sorted by key (byte order).
    std::vector<PrefsEntry> Entries();

  private:
    PrefsStore(sqlite3* db, std::filesystem::path file, bool readOnly);
    void Prepare();
    void Write(std::string_view key, const PrefsValue& value);
    // The upsert statement for one value, run inside whatever transaction is open; the caller holds the
    // lock.
    void Upsert(std::string_view key, const PrefsValue& value);
    void CheckWritable() const;
    // Throws PrefsError for the failed statement; `rc` is its result code (0: ask the connection).
    [[noreturn]] void Fail(const std::string& what, int rc = 0) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path damagedCopy_;
    bool readOnly_ = false;
    std::mutex mutex_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace engine
