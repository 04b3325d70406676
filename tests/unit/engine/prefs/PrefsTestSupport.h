#pragma once
// Small helpers for the store tests: a temporary folder removed afterwards, and a log catcher.
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace prefs_test {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Keeps the log lines written while it lives, and keeps them off stderr.
class QuietLog {
  public:
    QuietLog() {
        engine::log::SetStderrEnabled(false);
        id_ = engine::log::AddSink([this](engine::LogLevel level, const std::string& message) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, message});
        });
    }
    ~QuietLog() {
        engine::log::RemoveSink(id_);
        engine::log::SetStderrEnabled(true);
    }
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Lines at `level` whose text contains `part`.
    size_t Count(engine::LogLevel level, const std::string& part) {
        size_t n = 0;
        for (auto& l : Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    int id_ = 0;
    std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace prefs_test
