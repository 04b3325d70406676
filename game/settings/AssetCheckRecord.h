#pragma once
// The record of the last start-up asset check that passed, kept in the user's cache folder, so a start
// that meets the same authored files, the same program and the same options skips the walk over the
// templates and sprites.
//
// What the check's outcome depends on is written down as a fingerprint: the assets folder's absolute
// path, every regular file below it (relative path, size, mtime and ctime to the nanosecond, inode) in
// name order, the check's identity (the program's version, the rules' revision below, the running
// executable's size and mtime) and the root templates the check starts from. Only metadata is read, so
// a fingerprint of a few hundred files costs about a millisecond. The record holds the whole
// fingerprint and is compared byte for byte: there is no hash to collide.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellorin {

// Bump when the check's rules change in a way the version string does not show (a rebuilt binary
// checks again anyway: its size or mtime differ).
inline constexpr int kAssetCheckRulesRevision = 1;

struct AssetFingerprint {
    std::string text;     // what the record holds; empty when `problem` is set
    std::string problem;  // why no fingerprint could be taken (the folder cannot be walked, a link below it)
    // The newest mtime of any file, and when the walk began (nanoseconds since the epoch). A file
    // written in the same clock tick as the walk can change again without its mtime moving on, so
    // such a fingerprint is not recorded (see Settled).
    int64_t newestMtimeNs = 0;
    int64_t takenNs = 0;

    bool Ok() const { return problem.empty(); }
    // Every file was last written well before the walk (file systems keep times as coarse as 2 s).
    bool Settled() const;
};

// The identity of the check run by this program: version, rules revision, executable and root
// templates. Empty when the executable cannot be looked at (then no record is used).
std::string AssetCheckIdentity(const std::vector<std::string>& rootTemplates);

// The fingerprint of `assetsFolder` under the check identity `identity` (empty identity: a problem).
AssetFingerprint FingerprintAssets(const std::filesystem::path& assetsFolder, const std::string& identity);

class AssetCheckRecord {
  public:
    // An empty folder keeps no record: every start checks.
    explicit AssetCheckRecord(std::filesystem::path cacheFolder);

    bool Enabled() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }

    // The stored fingerprint equals this one.
    bool Holds(const AssetFingerprint& fingerprint) const;
    // Stores the fingerprint (a temporary name, then renamed into place); the reason when it cannot.
    std::optional<std::string> Store(const AssetFingerprint& fingerprint) const;
    // Forgets the record, so the next start checks in full.
    void Remove() const;

  private:
    std::filesystem::path file_;
};

}  // namespace pellorin
