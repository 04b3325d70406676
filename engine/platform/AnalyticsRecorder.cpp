#include "engine/platform/AnalyticsRecorder.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/SqliteFiles.h"

namespace engine::analytics {

namespace {

// Owns copies of its strings, because the caller's views may be gone by the time the writer gets
// to them. Missing params are stored as NULL.
struct Event {
    int64_t timeMs;
    std::string channel;
    std::string name;
    std::optional<std::string> params;
};

// Enough for minutes of heavy play without a writer; past this the newest events are dropped.
constexpr size_t kMaxQueued = 20000;
// Upper limit for one transaction, which is also the most that a single failed write can lose.
constexpr size_t kBatch = 256;

// The mutex guards the queue, counters and flags. The writer uses db and insert without it, so
// those may change only while no writer runs: Start sets them before creating the thread, and Stop
// clears them after joining it.
struct Recorder {
    std::mutex mutex;
    std::condition_variable wake;      // the writer: work or stop
    std::condition_variable progress;  // Flush: a batch is done
    std::deque<Event> queue;
    uint64_t recorded = 0;  // events accepted (queued) so far
    uint64_t finished = 0;  // events written or dropped so far
    bool running = false;
    bool failed = false;  // the last Start could not open the database: drop instead of queueing
    bool stopping = false;
    bool overflowLogged = false;
    bool writeErrorLogged = false;
    std::thread writer;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    std::string deviceId;
    std::filesystem::path file;

    // A run that forgot Stop still writes its queue instead of aborting in std::thread's destructor.
    ~Recorder() {
        if (writer.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_one();
            writer.join();
        }
        // Both calls accept null, which is what Stop leaves behind.
        sqlite3_finalize(insert);
        sqlite3_close_v2(db);
    }
};

// Created on first use, so events can be recorded before any explicit setup, even during static
// initialisation.
Recorder& R() {
    static Recorder r;
    return r;
}

// The game's wall clock (Unix milliseconds), so rows line up with the stored time stamps when the clock
// is moved.
int64_t NowMs() {
    return int64_t(std::llround(WallClock::UnixMillis()));
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Builds 32 hex digits from two 64-bit draws; the buffer's 33rd byte holds the terminator. The
// seed mixes two random_device values with the current time.
std::string NewDeviceId() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(NowMs()));
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return buf;
}

// Opens and prepares the database; on failure returns the error and leaves nothing open.
std::string OpenDatabase(const std::filesystem::path& file, sqlite3** dbOut, std::string* deviceId,
                         bool* damaged) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Reads the message and the damage code before closing, since both come from the handle. A
    // failed open usually still yields a handle that must be closed; when it is null, the plain
    // return code is used instead.
    auto fail = [&](const std::string& what) {
        std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        *damaged = IsSqliteDamageCode(db ? sqlite3_extended_errcode(db) : rc);
        sqlite3_close_v2(db);
        return message;
    };
    if (rc != SQLITE_OK) return fail("cannot open");
    // Waits up to two seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    // Events are worth less than the player's progress: NORMAL keeps the file sound after a crash and
    // only risks the last events on a power cut.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL"))
        return fail("cannot set up");
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, "
              "channel TEXT NOT NULL, name TEXT NOT NULL, params TEXT)") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"))
        return fail("cannot create its tables");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'device_id'", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return fail("cannot read its device id");
    if (sqlite3_step(stmt) == SQLITE_ROW)
        *deviceId = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    // No row was found, as in a new file. The id is stored right away, so later runs on the same
    // file read the same one.
    if (deviceId->empty()) {
        *deviceId = NewDeviceId();
        if (sqlite3_prepare_v2(db, "INSERT INTO meta(key, value) VALUES('device_id', ?1)", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return fail("cannot store its device id");
        sqlite3_bind_text(stmt, 1, deviceId->c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return fail("cannot store its device id");
    }
    *dbOut = db;
    return {};
}

// Writes one batch in one transaction. Runs on the writer thread without the lock.
bool WriteBatch(Recorder& r, const std::vector<Event>& batch, std::string* error) {
    if (!Exec(r.db, "BEGIN")) {
        *error = sqlite3_errmsg(r.db);
        return false;
    }
    // SQLITE_STATIC makes SQLite read the event's own buffers without a copy, which works because
    // the batch stays unchanged until the step is over.
    for (const auto& e : batch) {
        sqlite3_bind_int64(r.insert, 1, e.timeMs);
        sqlite3_bind_text(r.insert, 2, e.channel.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(r.insert, 3, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_STATIC);
        if (e.params)
            sqlite3_bind_text(r.insert, 4, e.params->c_str(), static_cast<int>(e.params->size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_null(r.insert, 4);
        int rc = sqlite3_step(r.insert);
        sqlite3_reset(r.insert);
        // Resetting alone keeps the bindings, so they are cleared to leave no pointer into a batch
        // that is about to be freed.
        sqlite3_clear_bindings(r.insert);
        if (rc != SQLITE_DONE) {
            *error = sqlite3_errmsg(r.db);
            // One failing event undoes the whole batch, and closing the transaction here lets the
            // next batch begin its own.
            Exec(r.db, "ROLLBACK");
            return false;
        }
    }
    if (!Exec(r.db, "COMMIT")) {
        *error = sqlite3_errmsg(r.db);
        Exec(r.db, "ROLLBACK");
        return false;
    }
    return true;
}

void WriterLoop() {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    for (;;) {
        r.wake.wait(lock, [&] { return r.stopping || !r.queue.empty(); });
        // Checks for an empty queue as well as the stop flag, so events still waiting are written
        // first: 600 of them leave in batches of 256, 256 and 88.
        if (r.queue.empty() && r.stopping) return;
        std::vector<Event> batch;
        while (!r.queue.empty() && batch.size() < kBatch) {
            batch.push_back(std::move(r.queue.front()));
            r.queue.pop_front();
        }
        // Lets Record keep queueing during the disk write. The batch was moved out of the queue,
        // so the writer alone owns it.
        lock.unlock();
        std::string error;
        bool ok = WriteBatch(r, batch, &error);
        lock.lock();
        if (!ok && !r.writeErrorLogged) {
            r.writeErrorLogged = true;
            // Logs without the mutex, so recording threads are not held up by it. The flag was set
            // beforehand, which limits the message to one per Start.
            lock.unlock();
            log::Error("analytics events cannot be written to " + r.file.string() + ": " + error +
                       "; events are dropped until this is fixed");
            lock.lock();
        }
        // Advances after a failed write too; otherwise Flush would wait forever for events that
        // are gone.
        r.finished += batch.size();
        r.progress.notify_all();
    }
}

// Stops the writer once it has written the queue; events recorded while none runs stay queued.
void StopWriter() {
    auto& r = R();
    {
        std::lock_guard lock(r.mutex);
        if (!r.running) return;
        r.stopping = true;
    }
    r.wake.notify_one();
    r.writer.join();
    std::lock_guard lock(r.mutex);
    sqlite3_finalize(r.insert);
    sqlite3_close_v2(r.db);
    r.insert = nullptr;
    r.db = nullptr;
    r.deviceId.clear();
    r.running = false;
    r.stopping = false;
}

}  // namespace

bool Start(const std::filesystem::path& file) {
    StopWriter();
    auto& r = R();
    sqlite3* db = nullptr;
    std::string deviceId;
    bool damaged = false;
    std::string error = OpenDatabase(file, &db, &deviceId, &damaged);
    if (!error.empty() && damaged) {
        try {
            auto aside = MoveDatabaseAside(file);
            log::Error("analytics records " + file.string() + " are damaged (" + error + "); kept them as " +
                       aside.string() + " and started new records");
            error = OpenDatabase(file, &db, &deviceId, &damaged);
        } catch (const std::exception& e) {
            error += std::string("; ") + e.what();
        }
    }
    sqlite3_stmt* insert = nullptr;
    if (error.empty() &&
        sqlite3_prepare_v3(db, "INSERT INTO events(time_ms, channel, name, params) VALUES(?1, ?2, ?3, ?4)",
                           -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare: ") + sqlite3_errmsg(db);
        sqlite3_close_v2(db);
    }
    if (!error.empty()) {
        log::Error("analytics records " + file.string() + " cannot be used (" + error +
                   "); events are dropped");
        std::lock_guard lock(r.mutex);
        r.finished += r.queue.size();
        r.queue.clear();
        r.failed = true;
        r.progress.notify_all();
        return false;
    }
    std::lock_guard lock(r.mutex);
    r.db = db;
    r.insert = insert;
    r.deviceId = deviceId;
    r.file = file;
    r.running = true;
    r.failed = false;
    r.stopping = false;
    r.writeErrorLogged = false;
    r.overflowLogged = false;
    r.writer = std::thread(WriterLoop);
    if (!r.queue.empty()) r.wake.notify_one();
    return true;
}

void Stop() {
    StopWriter();
    // Without a writer nothing would ever write what is queued here, and the next Start (of another data
    // folder, perhaps) would take it for its own.
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.finished += r.queue.size();
    r.queue.clear();
    r.progress.notify_all();
}

void Flush() {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    if (!r.running) return;
    // A snapshot, so events recorded during the wait do not prolong it. With 300 recorded and 256
    // finished, it returns once the remaining 44 are written or dropped.
    uint64_t target = r.recorded;
    r.progress.wait(lock, [&] { return r.finished >= target || !r.running; });
}

bool IsRunning() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.running;
}

// Stamps the time and turns the parameters into text before taking the mutex, so the lock is held
// only for the queue work. Parameters that are not a JSON object are left out, but the event
// itself is kept.
void Record(std::string_view channel, std::string_view name, std::optional<nlohmann::ordered_json> params) {
    Event e{NowMs(), std::string(channel), std::string(name), std::nullopt};
    if (params) {
        if (!params->is_object()) {
            log::Error("analytics event \"" + e.name +
                       "\" has parameters that are not an object; sent without them");
        } else {
            // Replace bad UTF-8 instead of throwing: a parameter text must never stop the event.
            e.params = params->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
    }
    auto& r = R();
    std::unique_lock lock(r.mutex);
    if (r.failed) return;
    // A rejected event does not raise recorded, so Flush does not wait for it. The flag limits the
    // message to one per Start, and the lock is released before logging.
    if (r.queue.size() >= kMaxQueued) {
        bool first = !r.overflowLogged;
        r.overflowLogged = true;
        lock.unlock();
        if (first) log::Error("analytics queue is full; events are dropped");
        return;
    }
    r.queue.push_back(std::move(e));
    ++r.recorded;
    // Without a writer there is nobody to wake; the queued event is found when WriterLoop first
    // checks the queue.
    if (r.running) r.wake.notify_one();
}

// Returns a copy made under the mutex, since Start and Stop replace the stored id. It is empty
// whenever no run is active.
std::string DeviceId() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.deviceId;
}

}  // namespace engine::analytics
