#pragma once
// The engine's log: every line goes to the installed sinks (stderr by default). The game's Debugger
// adds its levels switch and the log file on top of this.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, const std::string&)>;

namespace log {
void Write(LogLevel level, const std::string& message);
inline void Debug(const std::string& m) {
    Write(LogLevel::Debug, m);
}
inline void Info(const std::string& m) {
    Write(LogLevel::Info, m);
}
inline void Warning(const std::string& m) {
    Write(LogLevel::Warning, m);
}
inline void Error(const std::string& m) {
    Write(LogLevel::Error, m);
}
// While one lives, the lines its thread writes reach the sinks (the log file) at their own level but
// not the console: for routine lines a user need not read (which configuration is in use, an id).
class QuietConsole {
  public:
    QuietConsole();
    ~QuietConsole();
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
};
// Adds a sink; returns an id for RemoveSink.
int AddSink(LogSink sink);
void RemoveSink(int id);
// Turns the built-in stderr sink on or off (tests silence it; the sinks they add still see every line).
void SetStderrEnabled(bool enabled);
// Lines below this level reach the sinks but not stderr (the console stays quiet; the log file has all).
void SetStderrMinLevel(LogLevel level);
// Lines below this level are dropped before reaching any sink.
void SetMinLevel(LogLevel level);
LogLevel MinLevel();
}  // namespace log

}  // namespace engine
