/*
 * Filters each message by level, prints it to stderr and passes it on to the registered sinks. The
 * settings and the sink list sit in one LogState, built on first use and guarded by its mutex,
 * while the quiet counter is per thread and needs no lock. Write applies minLevel first, and the
 * stderr switches after it have no effect on what the sinks get.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrMinLevel = LogLevel::Debug;
    LogLevel minLevel = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
// Lines written on this thread while a QuietConsole lives skip stderr.
thread_local int quietConsole = 0;
}  // namespace

namespace log {

void Write(LogLevel level, const std::string& message) {
    auto& s = State();
    std::vector<std::pair<int, LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        if (s.stderrEnabled && level >= s.stderrMinLevel && quietConsole == 0)
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
        sinks = s.sinks;
    }
    // The sinks run from a copy with the mutex released, so one may call AddSink or RemoveSink
    // without deadlocking. A sink removed by another thread meanwhile can still get this line.
    for (auto& [id, sink] : sinks) sink(level, message);
}

QuietConsole::QuietConsole() {
    // A counter, not a flag: with nested instances the console stays quiet until the outermost one
    // ends.
    ++quietConsole;
}

QuietConsole::~QuietConsole() {
    --quietConsole;
}

int AddSink(LogSink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void SetStderrMinLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrMinLevel = level;
}

void SetMinLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}

LogLevel MinLevel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.minLevel;
}

}  // namespace log
}  // namespace engine
