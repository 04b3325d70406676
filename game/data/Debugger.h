#pragma once
// The game's logging facade. Every line goes through the engine log (stderr and the log file in the
// data folder, see OpenLogFile) at its own level, and only while EnableLogger is on.
#include <atomic>
#include <concepts>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"

namespace pellorin {

namespace debugger_detail {

template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

template <class T>
concept HasPath = requires(const T& v) {
    { v.Path() } -> std::convertible_to<std::string>;
};

template <class T>
concept HasName = requires(const T& v) {
    { v.Name() } -> std::convertible_to<std::string>;
};

// Any object as log text: texts as they are, booleans as True/False, streamable values streamed, scene
// objects by their path or name, pointers by what they point at.
template <class T>
std::string ToText(const T& value) {
    if constexpr (TextLike<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, std::nullptr_t>) {
        return "Null";
    } else if constexpr (std::is_pointer_v<T>) {
        if (value == nullptr) return "Null";
        if constexpr (std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>) {
            std::ostringstream os;
            os << value;
            return os.str();
        } else {
            return ToText(*value);
        }
    } else if constexpr (HasPath<T>) {
        return std::string(value.Path());
    } else if constexpr (HasName<T>) {
        return std::string(value.Name());
    } else if constexpr (std::derived_from<T, std::exception>) {
        return value.what();
    } else if constexpr (Streamable<T>) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        return typeid(T).name();
    }
}

// Formats "{0} and {1}" with the arguments' texts; "{{" and "}}" are literal braces. A placeholder
// without an argument (or any text after a ':' inside it) is kept as written, never thrown about.
std::string Format(std::string_view format, const std::vector<std::string>& args);

void Write(engine::LogLevel level, const std::string& message, const std::string* context);

}  // namespace debugger_detail

class Debugger {
  public:
    // True at start; when false every operation below does nothing.
    // The log switch of the process (it has one log file); on until switched off.
    static void SetEnableLogger(bool enable);
    static bool EnableLogger();

    template <class M>
    static void Log(const M& message) {
        Emit(engine::LogLevel::Info, message);
    }
    template <class M, class C>
    static void Log(const M& message, const C& context) {
        Emit(engine::LogLevel::Info, message, &context);
    }
    template <class M>
    static void LogWarning(const M& message) {
        Emit(engine::LogLevel::Warning, message);
    }
    template <class M, class C>
    static void LogWarning(const M& message, const C& context) {
        Emit(engine::LogLevel::Warning, message, &context);
    }
    template <class M>
    static void LogError(const M& message) {
        Emit(engine::LogLevel::Error, message);
    }
    template <class M, class C>
    static void LogError(const M& message, const C& context) {
        Emit(engine::LogLevel::Error, message, &context);
    }
    static void LogException(const std::exception& exception) {
        Emit(engine::LogLevel::Exception, exception);
    }
    template <class C>
    static void LogException(const std::exception& exception, const C& context) {
        Emit(engine::LogLevel::Exception, exception, &context);
    }
    // The exception in flight inside a catch block.
    static void LogException(const std::exception_ptr& exception);

    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        EmitFormat(engine::LogLevel::Info, static_cast<const int*>(nullptr), format, args...);
    }
    template <class C, class... A>
    requires(!debugger_detail::TextLike<C>) static void LogFormat(const C& context, std::string_view format,
                                                                 const A&... args) {
        EmitFormat(engine::LogLevel::Info, &context, format, args...);
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        EmitFormat(engine::LogLevel::Warning, static_cast<const int*>(nullptr), format, args...);
    }
    template <class C, class... A>
    requires(!debugger_detail::TextLike<C>) static void LogWarningFormat(const C& context,
                                                                        std::string_view format,
                                                                        const A&... args) {
        EmitFormat(engine::LogLevel::Warning, &context, format, args...);
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        EmitFormat(engine::LogLevel::Error, static_cast<const int*>(nullptr), format, args...);
    }
    template <class C, class... A>
    requires(!debugger_detail::TextLike<C>) static void LogErrorFormat(const C& context,
                                                                      std::string_view format,
                                                                      const A&... args) {
        EmitFormat(engine::LogLevel::Error, &context, format, args...);
    }

    // Appends every engine log line (the game's and the engine's) to `file`, normally pellorin.log in
    // the data folder, with a time stamp. A file grown past a few megabytes is first moved to
    // "<file>.1". Returns false (and says why on stderr's log) when the file cannot be opened.
    static bool OpenLogFile(const std::filesystem::path& file);
    // Stops writing the log file and closes it. Safe to call when none is open.
    static void CloseLogFile();
    static constexpr const char* kLogFileName = "pellorin.log";

  private:
    template <class M, class C = int>
    static void Emit(engine::LogLevel level, const M& message, const C* context = nullptr) {
        if (!EnableLogger()) return;
        std::string text = debugger_detail::ToText(message);
        if (context) {
            std::string contextText = debugger_detail::ToText(*context);
            debugger_detail::Write(level, text, &contextText);
        } else {
            debugger_detail::Write(level, text, nullptr);
        }
    }
    template <class C, class... A>
    static void EmitFormat(engine::LogLevel level, const C* context, std::string_view format,
                           const A&... args) {
        if (!EnableLogger()) return;
        std::string text = debugger_detail::Format(format, {debugger_detail::ToText(args)...});
        if (context) {
            std::string contextText = debugger_detail::ToText(*context);
            debugger_detail::Write(level, text, &contextText);
        } else {
            debugger_detail::Write(level, text, nullptr);
        }
    }
};

}  // namespace pellorin
