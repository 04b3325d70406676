#pragma once
// Where the stand-ins for the phone's analytics and attribution services put their events: the table
//   events(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, channel TEXT NOT NULL, name TEXT NOT NULL,
//          params TEXT)
// in analytics.sqlite3 of the data folder. Recording only queues the event in memory; a background
// thread writes the queue in batched transactions, so a frame never waits for the disk. Failures are
// logged once and never thrown: losing an analytics event must not cost the player anything.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::analytics {

constexpr const char* kFileName = "analytics.sqlite3";

// Channels of the events table.
constexpr const char* kChannelEngine = "engine";
constexpr const char* kChannelAttribution = "attribution";
constexpr const char* kChannelAttributionGame = "attribution_game";

// Opens (creating if needed) the events database and starts the writer. Events recorded before Start are
// written too. A damaged file is moved aside and replaced, like the preferences store. Returns false when
// the database cannot be used (logged); events are then dropped.
bool Start(const std::filesystem::path& file);
// Writes everything queued, stops the writer and closes the database. Safe to call when not started: the
// events queued then are dropped.
void Stop();
// Waits until every event recorded so far has been written (or dropped after an error).
void Flush();
bool IsRunning();

// Queues one event stamped with the current wall-clock time. `params` must be a JSON object or absent.
void Record(std::string_view channel, std::string_view name, std::optional<nlohmann::ordered_json> params);

// A random id made once per data folder and kept in the events database (the stand-in for a phone's
// device id). Empty while no database is open.
std::string DeviceId();

}  // namespace engine::analytics
