/*
 * Boils the state of the assets folder and of the program down to one text, so that two starts can
 * be compared by plain string equality. AssetCheckIdentity describes the program,
 * FingerprintAssets adds a line per regular file, and AssetCheckRecord compares, writes or deletes
 * the result. Doubt leads to another check: a failed look at the executable, the folder or the
 * record counts as no match. Store does not consult Settled, so the caller has to ask it first.
 */
#include "game/settings/AssetCheckRecord.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/CacheFiles.h"
#include "engine/platform/AppInfo.h"

namespace pellorin {

namespace {

namespace fs = std::filesystem;

constexpr char kRecordName[] = "asset-check.stamp";
constexpr char kHeader[] = "pellorin asset check record\n";
constexpr int64_t kSettleNs = 2'000'000'000;

int64_t Ns(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A string that may hold any byte, spaces and line breaks included, written unambiguously.
std::string Counted(const std::string& s) {
    // The length in front tells where the string ends: "a b" becomes "3:a b", so a space or digit
    // in a name cannot pass for the next field.
    return std::to_string(s.size()) + ":" + s;
}

}  // namespace

bool AssetFingerprint::Settled() const {
    // With a walk begun at 10 s, a newest mtime of 8 s is not settled (8 < 8 fails) while 7.9 s
    // is.
    return Ok() && newestMtimeNs < takenNs - kSettleNs;
}

std::string AssetCheckIdentity(const std::vector<std::string>& rootTemplates) {
    // A rebuilt program checks again, whatever its version says.
    struct stat exe {};
    if (::stat("/proc/self/exe", &exe) != 0) return "";
    std::string id = "version " + Counted(engine::AppInfo::Version()) + " rules " +
                     std::to_string(kAssetCheckRulesRevision) + " exe " + std::to_string(exe.st_size) + " " +
                     std::to_string(Ns(exe.st_mtim)) + " roots";
    // The order counts: the same roots listed differently give another identity and so a full
    // check.
    for (const std::string& root : rootTemplates) id += " " + Counted(root);
    return id;
}

AssetFingerprint FingerprintAssets(const fs::path& assetsFolder, const std::string& identity) {
    AssetFingerprint fp;
    // Read before the walk, so a file written while it runs has too recent an mtime to pass
    // Settled.
    fp.takenNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    if (identity.empty()) {
        fp.problem = "the running program cannot be looked at";
        return fp;
    }
    std::error_code ec;
    const fs::path root = fs::absolute(assetsFolder, ec);
    if (ec) {
        fp.problem = "no absolute path for " + assetsFolder.string() + ": " + ec.message();
        return fp;
    }
    std::vector<std::pair<std::string, std::string>> files;  // relative path, its line
    fs::recursive_directory_iterator it(root, ec), end;
    // A failed open or step sets `ec` and ends the loop; the test after it turns that into a
    // problem.
    for (; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) {
            fp.problem = "cannot look at " + it->path().string();
            return fp;
        }
        // The check reads through links, the walk does not: a change behind one would go unseen.
        if (S_ISLNK(st.st_mode)) {
            fp.problem = it->path().string() + " is a link";
            return fp;
        }
        if (!S_ISREG(st.st_mode)) continue;
        std::string rel = it->path().lexically_relative(root).generic_string();
        // The ctime moves even when a tool puts the old mtime back.
        std::string line = Counted(rel) + " " + std::to_string(st.st_size) + " " + std::to_string(Ns(st.st_mtim)) +
                           " " + std::to_string(Ns(st.st_ctim)) + " " + std::to_string(st.st_ino) + "\n";
        fp.newestMtimeNs = std::max(fp.newestMtimeNs, Ns(st.st_mtim));
        files.emplace_back(std::move(rel), std::move(line));
    }
    if (ec) {
        fp.problem = "cannot walk " + root.string() + ": " + ec.message();
        return fp;
    }
    // Directory order is unspecified; sorting gives an unchanged folder the same text each time.
    std::sort(files.begin(), files.end());
    fp.text = std::string(kHeader) + "identity " + Counted(identity) + "\nfolder " + Counted(root.string()) + "\n" +
              std::to_string(files.size()) + " files\n";
    for (const auto& f : files) fp.text += f.second;
    return fp;
}

AssetCheckRecord::AssetCheckRecord(fs::path cacheFolder) {
    if (!cacheFolder.empty()) file_ = cacheFolder / kRecordName;
}

bool AssetCheckRecord::Holds(const AssetFingerprint& fingerprint) const {
    if (!Enabled() || !fingerprint.Ok()) return false;
    std::error_code ec;
    const auto size = fs::file_size(file_, ec);
    // A missing record ends here, as does one of another length, before anything is read.
    if (ec || size != fingerprint.text.size()) return false;
    std::ifstream in(file_, std::ios::binary);
    std::string stored(size, '\0');
    return in.read(stored.data(), std::streamsize(size)) && stored == fingerprint.text;
}

std::optional<std::string> AssetCheckRecord::Store(const AssetFingerprint& fingerprint) const {
    // No reason is returned here either, so an empty result does not prove that a record was
    // written.
    if (!Enabled() || !fingerprint.Ok()) return std::nullopt;
    // Two games starting at once leave one whole record.
    return engine::WriteFileWhole(file_, [&](std::ostream& out) {
        out.write(fingerprint.text.data(), std::streamsize(fingerprint.text.size()));
    });
}

void AssetCheckRecord::Remove() const {
    std::error_code ignored;
    if (Enabled()) fs::remove(file_, ignored);
}

}  // namespace pellorin
