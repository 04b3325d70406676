#pragma once
// Small helpers shared by the SQLite-backed stores (preferences, analytics records).
#include <filesystem>
#include <string>

namespace engine {

// True for the SQLite result codes that mean "this file is not a sound database".
bool IsSqliteDamageCode(int rc);

// Moves `file` and its -wal and -shm companions to "<file>.damaged-YYYYMMDD-HHMMSS" (a number is added
// when that name is taken) and returns the new name of the main file. Throws std::runtime_error when a
// file cannot be moved.
std::filesystem::path MoveDatabaseAside(const std::filesystem::path& file);

}  // namespace engine
