/*
 * Holds the process-wide side of logging: the on/off switch, the placeholder formatter, the
 * hand-over to the engine log and the log file. Messages go through Write to the engine log, and a
 * sink registered by OpenLogFile copies lines from there into the file. The switch is tested in
 * the header's Emit helpers, so it does not stop the sink from writing lines the engine logs
 * itself.
 */
#include "game/data/Debugger.h"

#include <atomic>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace pellorin {

namespace {
// A function-local static is built on first use, so code running during static initialisation can
// already log.
std::atomic<bool>& LoggerSwitch() {
    static std::atomic<bool> on{true};
    return on;
}
}  // namespace

void Debugger::SetEnableLogger(bool enable) {
    LoggerSwitch() = enable;
}
bool Debugger::EnableLogger() {
    return LoggerSwitch();
}

namespace debugger_detail {

// Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}". With the
// arguments "3" and "7", "{0} of {2}" gives "3 of {2}".
std::string Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                break;
            }
            std::string_view inside = format.substr(i + 1, close - i - 1);
            size_t digits = 0;
            while (digits < inside.size() && inside[digits] >= '0' && inside[digits] <= '9') ++digits;
            // Fewer than six digits keeps std::stoul within range. Anything else, such as "{}" or
            // "{0:x}", gets the index args.size(), which fails the test below and is copied as
            // written.
            bool plain = digits > 0 && digits == inside.size() && digits < 6;
            size_t index = plain ? std::stoul(std::string(inside)) : args.size();
            if (index < args.size())
                out += args[index];
            else
                out.append(format.substr(i, close - i + 1));
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

void Write(engine::LogLevel level, const std::string& message, const std::string* context) {
    if (context)
        engine::log::Write(level, message + " (context: " + *context + ")");
    else
        engine::log::Write(level, message);
}

}  // namespace debugger_detail

// Rethrowing is how the object behind the pointer is reached; a null pointer must not be rethrown,
// hence the early return.
void Debugger::LogException(const std::exception_ptr& exception) {
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Emit(engine::LogLevel::Exception, "unknown exception");
    }
}

namespace {

// 4 MiB, compared only when the file is opened; a running session can grow the file past it.
constexpr uintmax_t kRotateBytes = 4u * 1024u * 1024u;

// The mutex guards `file`; a sinkId of 0 means that no sink is registered.
struct LogFile {
    std::mutex mutex;
    std::FILE* file = nullptr;
    int sinkId = 0;
};

LogFile& TheLogFile() {
    static LogFile f;
    return f;
}

std::string Stamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::snprintf(buf + n, sizeof buf - n, ".%03d", ms);
    return buf;
}

}  // namespace

bool Debugger::OpenLogFile(const std::filesystem::path& file) {
    // Closing first keeps it to one sink and one file; when the new file then cannot be opened,
    // the earlier one stays closed.
    CloseLogFile();
    std::error_code ec;
    // On failure file_size returns the largest uintmax_t, which would pass the size test, so ec is
    // checked after it. A failed rename is ignored and the big file is appended to.
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > kRotateBytes && !ec) {
        std::filesystem::rename(file, file.string() + ".1", ec);
    }
    std::FILE* f = std::fopen(file.c_str(), "ae");
    if (!f) {
        engine::log::Error("log file " + file.string() + " cannot be opened; logging to stderr only");
        return false;
    }
    auto& lf = TheLogFile();
    {
        std::lock_guard lock(lf.mutex);
        lf.file = f;
    }
    // The file pointer is set before the sink is added, so the first line already finds it.
    lf.sinkId = engine::log::AddSink([](engine::LogLevel level, const std::string& message) {
        auto& lf = TheLogFile();
        std::lock_guard lock(lf.mutex);
        if (!lf.file) return;
        std::fprintf(lf.file, "%s [%s] %s\n", Stamp().c_str(), engine::LogLevelName(level), message.c_str());
        // Flushed per line so the last words before a crash are in the file.
        std::fflush(lf.file);
    });
    return true;
}

void Debugger::CloseLogFile() {
    auto& lf = TheLogFile();
    // The sink goes first and without the mutex held, because the sink takes that mutex itself.
    // The lock below then lets a line being written finish before fclose.
    if (lf.sinkId) engine::log::RemoveSink(lf.sinkId);
    lf.sinkId = 0;
    std::lock_guard lock(lf.mutex);
    if (lf.file) std::fclose(lf.file);
    lf.file = nullptr;
}

}  // namespace pellorin
