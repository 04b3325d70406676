// Prints what a data folder holds: every preference with its kind and value, then the analytics events.
// Reads only; safe to run while the game is running on the same folder.
//   pellorin_inspect [--data-dir DIR] [--last N] [--no-events]
// Exit status: 0 done, 2 bad command line, 3 the folder or its preferences store is missing or unreadable.
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsRecorder.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsStore.h"

namespace {

// Turns milliseconds since the Unix epoch into local time with three decimals: 1500 is second 1
// plus ".500".
std::string TimeText(int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[48];
    // The returned length leaves out the terminator, so the milliseconds are written right over
    // it.
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(buf + n, sizeof buf - n, ".%03d", static_cast<int>(((ms % 1000) + 1000) % 1000));
    return buf;
}

// Strings are shown as they are (JSON records stay readable), except that empty texts, texts with
// control characters or with spaces at either end are shown quoted and escaped so nothing hides.
std::string ValueText(const engine::PrefsValue& value) {
    auto* s = std::get_if<std::string>(&value);
    if (!s) return engine::PrefsValueText(value);
    // The empty check must come first, as front() and back() need at least one character. The cast
    // matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count as below
    // 0x20 and get the text quoted.
    bool plain =
        !s->empty() && s->front() != ' ' && s->back() != ' ' &&
        std::none_of(s->begin(), s->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (plain) return *s;
    // Dumps on one line and keeps non-ASCII characters as they are; invalid UTF-8 is replaced,
    // where the default handler would throw.
    return nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns 0, or 3 when the store cannot be opened or read; main passes a nonzero result on as the
// exit status.
int PrintPrefs(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::vector<engine::PrefsEntry> entries;
    try {
        entries = engine::PrefsStore::OpenReadOnly(file)->Entries();
    } catch (const engine::PrefsError& e) {
        std::cerr << "pellorin_inspect: " << e.what() << "\n";
        return 3;
    }
    std::cout << "Data folder: " << folder.string() << "\n";
    std::cout << "Preferences (" << file.string() << "): " << entries.size()
              << (entries.size() == 1 ? " key" : " keys") << "\n";
    // Keys are padded to the longest one plus two spaces: with a longest key of 10, a key of 4
    // gets 10 - 4 + 2 = 8 spaces.
    size_t width = 3;
    for (auto& e : entries) width = std::max(width, e.key.size());
    for (auto& e : entries) {
        std::string kind = engine::PrefsKindName(e.Kind());
        // The kind column is 8 wide. The subtraction is unsigned, so a kind name must not be
        // longer than 8 characters.
        std::cout << "  " << e.key << std::string(width - e.key.size() + 2, ' ') << kind
                  << std::string(8 - kind.size(), ' ') << ValueText(e.value) << "\n";
    }
    return 0;
}

// Problems with the events are reported on standard output and do not change the exit status,
// since the preferences have already been printed.
void PrintEvents(const std::filesystem::path& file, int last) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::cout << "Analytics events: none recorded (no " << file.string() << ")\n";
        return;
    }
    sqlite3* db = nullptr;
    // Read-only mode keeps SQLite from creating the file. A failed open can still hand back a
    // handle, so it is closed here too, after its message has been read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::cout << "Analytics events: cannot open " << file.string() << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close_v2(db);
        return;
    }
    // Waits up to 2 s for a lock, such as one held by a game writing to the same file, before
    // giving up.
    sqlite3_busy_timeout(db, 2000);
    // The inner query picks the newest rows and the outer one puts them back in ascending order:
    // of ids 1 to 10 with a limit of 3 it takes 10, 9, 8 and returns 8, 9, 10.
    const char* sql =
        "SELECT time_ms, channel, name, params FROM "
        "(SELECT id, time_ms, channel, name, params FROM events ORDER BY id DESC LIMIT ?1) ORDER BY id";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::cout << "Analytics events: cannot read " << file.string() << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close_v2(db);
        return;
    }
    // SQLite treats a negative LIMIT as no limit, so the default of -1 lists all events, while 0
    // lists none.
    sqlite3_bind_int64(stmt, 1, last < 0 ? -1 : last);
    struct Row {
        std::string time, channel, name, params;
    };
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Copies the text, because SQLite's pointer is only good until the next step or finalize;
        // a NULL column becomes an empty string.
        auto text = [&](int col) {
            auto* t = sqlite3_column_text(stmt, col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        rows.push_back({TimeText(sqlite3_column_int64(stmt, 0)), text(1), text(2), text(3)});
    }
    // A code other than SQLITE_DONE means the read broke off; the rows fetched so far are still
    // printed.
    if (rc != SQLITE_DONE)
        std::cout << "Analytics events: read stopped early: " << sqlite3_errmsg(db) << "\n";
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);

    std::cout << "Analytics events (" << file.string() << "): " << rows.size()
              << (last >= 0 ? " (the last ones)" : "") << "\n";
    size_t channelWidth = 7, nameWidth = 4;
    for (auto& r : rows) {
        channelWidth = std::max(channelWidth, r.channel.size());
        nameWidth = std::max(nameWidth, r.name.size());
    }
    for (auto& r : rows) {
        std::cout << "  " << r.time << "  " << r.channel
                  << std::string(channelWidth - r.channel.size() + 2, ' ') << r.name;
        // The name is padded only when parameters follow, so lines without them have no trailing
        // spaces.
        if (!r.params.empty()) std::cout << std::string(nameWidth - r.name.size() + 2, ' ') << r.params;
        std::cout << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints the preferences and analytics events of a Pellorin data folder."};
    std::string dataDir;
    // -1 stands for no limit; the check on --last refuses negative numbers, so it can only come
    // from this default.
    int last = -1;
    bool noEvents = false;
    app.add_option("--data-dir", dataDir, "data folder (default: the game's per-user folder)");
    app.add_option("--last", last, "show only the last N analytics events")->check(CLI::NonNegativeNumber);
    app.add_flag("--no-events", noEvents, "show only the preferences");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // A help request is also a ParseError in CLI11, so it has to be caught first to exit with
        // 0 instead of 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit() is called for the message it prints; its own code is dropped in favour of 2.
        app.exit(e);
        return 2;
    }

    std::filesystem::path folder;
    try {
        folder = dataDir.empty() ? engine::DataFolder::DefaultPath() : std::filesystem::path(dataDir);
    } catch (const engine::DataFolderError& e) {
        std::cerr << "pellorin_inspect: " << e.what() << "\n";
        return 3;
    }
    std::error_code ec;
    // The error_code form makes an unreadable path count as missing instead of throwing; the same
    // holds for the store check below.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "pellorin_inspect: data folder " << folder.string() << " does not exist\n";
        return 3;
    }
    auto prefs = folder / engine::PrefsStore::kFileName;
    if (!std::filesystem::exists(prefs, ec)) {
        std::cerr << "pellorin_inspect: no preferences store in " << folder.string() << " ("
                  << prefs.filename().string() << " is missing)\n";
        return 3;
    }
    // A failed preferences read ends the run before the events are touched.
    if (int status = PrintPrefs(folder, prefs)) return status;
    if (!noEvents) {
        std::cout << "\n";
        PrintEvents(folder / engine::analytics::kFileName, last);
    }
    return 0;
}
