/*
 * Tells damage codes from other SQLite failures and renames a damaged database together with its
 * companions under one new name that is clear of earlier copies.
 */
#include "engine/prefs/SqliteFiles.h"

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>

namespace engine {

bool IsSqliteDamageCode(int rc) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff gives 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

namespace {
std::string TimeStampForName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool AnyExists(const std::filesystem::path& base) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::filesystem::exists(base.string() + suffix, ec)) return true;
    }
    return false;
}
}  // namespace

std::filesystem::path MoveDatabaseAside(const std::filesystem::path& file) {
    std::string base = file.string() + ".damaged-" + TimeStampForName();
    std::filesystem::path target = base;
    // One leftover companion is enough to make a name count as taken, so an older copy's -wal is
    // not paired with this main file. The second copy within the same second gets "-2".
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, target.string() + suffix, ec);
        if (ec)
            throw std::runtime_error("damaged database " + file.string() + " cannot be moved aside to " +
                                     target.string() + suffix + ": " + ec.message());
    }
    return target;
}

}  // namespace engine
