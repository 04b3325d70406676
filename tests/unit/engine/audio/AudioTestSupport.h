#pragma once
// Helpers for the audio tests: a temporary asset folder with small descriptions, and a log catcher.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace audio_test {

class TempAssets {
  public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-audio-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "audio");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    const std::filesystem::path& Root() const { return root_; }
    // Writes `text` to `rel` below the root and returns `rel`.
    std::string Write(const std::string& rel, const std::string& text) const {
        std::ofstream(root_ / rel) << text;
        return rel;
    }
    // A one-voice sine description lasting exactly `seconds`.
    std::string Tone(const std::string& name, double seconds) const {
        return Write("audio/" + name + ".json", R"({"kind":"sound","length":)" + std::to_string(seconds) +
                                                    R"(,"voices":[{"wave":"sine","freq":440,"duration":)" +
                                                    std::to_string(seconds) + "}]}");
    }

  private:
    std::filesystem::path root_;
};

// Keeps the log lines written while it lives, and keeps them off stderr.
class LogCatcher {
  public:
    LogCatcher() {
        engine::log::SetStderrEnabled(false);
        id_ = engine::log::AddSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    }
    ~LogCatcher() {
        engine::log::RemoveSink(id_);
        engine::log::SetStderrEnabled(true);
    }
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

// SDL's dummy audio driver while it lives, so a real mixer device opens without a sound card.
struct DriverGuard {
    DriverGuard() {
        if (const char* v = getenv("SDL_AUDIODRIVER")) saved = v, had = true;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DriverGuard() {
        if (had)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    std::string saved;
    bool had = false;
};

}  // namespace audio_test
