#pragma once
// Rendered sounds kept on disk, so a later start plays them without synthesising them again.
//
// A sound is filed under a hash of its key: the synthesiser's version and the description's content
// (see SoundKey). The whole key is stored in the file too and compared on reading, so a hash collision
// or a stale file can never give the wrong sound; it only costs a new rendering. Files are written to a
// temporary name and renamed into place, so two running games or a crash mid-write leave either the
// old file, the new one, or none. Safe to use from any thread (it holds no state but its folder).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/CacheFiles.h"

namespace engine {

// What a rendering depends on: the synthesiser's version and the description's content.
std::string SoundKey(const Json& description);

class SoundCache {
  public:
    // Sounds go to `folder` (created on the first store). An empty folder turns the cache off.
    explicit SoundCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool Enabled() const { return !folder_.empty(); }
    const std::filesystem::path& Folder() const { return folder_; }
    // The file a key is kept in.
    std::filesystem::path FileFor(const std::string& key) const;

    // The sound stored under the key; nothing when there is none or the file is damaged or was made
    // from another key.
    std::optional<RenderedSound> Load(const std::string& key) const;
    // Stores the sound; an error message when it cannot be written.
    std::optional<std::string> Store(const std::string& key, const RenderedSound& sound) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace engine
