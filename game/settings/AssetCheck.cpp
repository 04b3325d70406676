#include "game/settings/AssetCheck.h"

#include "game/settings/AssetCheckRecord.h"

#include <deque>
#include <filesystem>
#include <set>

#include "engine/audio/Synth.h"
#include "engine/render/SpriteAsset.h"

namespace pellorin {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}
bool IsTemplate(const std::string& rel) {
    return StartsWith(rel, "templates/") && EndsWith(rel, ".json");
}
bool IsSound(const std::string& rel) {
    return StartsWith(rel, "audio/") && EndsWith(rel, ".json");
}
bool IsImage(const std::string& rel) {
    return EndsWith(rel, ".svg") || EndsWith(rel, ".png");
}

// Every file of the given extension below a folder of the asset root, as asset-relative paths.
std::vector<std::string> FilesBelow(const engine::AssetRoot& assets, const std::string& folder,
                                    const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path dir = assets.Resolve(folder);
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ext) continue;
        out.push_back(std::filesystem::relative(it->path(), assets.Root(), ec).generic_string());
    }
    return out;
}

// A member that no reader asked for is a field the game does not have: most often a misspelt one
// that would otherwise leave the real field at its default without a word. `doc`, when given, is
// the template, to name the component the member sits in.
void RefuseUnused(const engine::MemberUseWatch& uses, const engine::Json* doc = nullptr) {
    const auto unused = uses.UnusedMembers();
    if (unused.empty()) return;
    const auto& u = unused.front();
    std::string owner;
    if (doc) {
        const std::string parent = u.jsonPath.substr(0, u.jsonPath.rfind('/'));
        const engine::Json::json_pointer at(parent);
        if (doc->contains(at)) {
            const engine::Json& node = doc->at(at);
            if (node.is_object() && node.contains("type") && node["type"].is_string())
                owner = " of component \"" + node["type"].get<std::string>() + "\"";
        }
    }
    throw engine::AssetError(
        u.file, u.jsonPath,
        "unknown member \"" + u.key + "\"" + owner + ": nothing reads it (a misspelt field?)");
}

class Checker {
  public:
    Checker(const engine::AssetRoot& assets, const engine::ComponentRegistry& registry,
            const AssetCheckOptions& options)
        : assets_(assets), templates_(assets, &registry), options_(options) {}

    void Add(std::vector<engine::AssetRefWatch::Ref> refs) {
        for (auto& r : refs) queue_.push_back(std::move(r));
    }
    void Add(const std::string& target) { queue_.push_back({"", "", target}); }

    // Follows the queue until every reachable template and sprite has been checked once.
    void Drain(engine::AssetRefWatch& watch) {
        while (!queue_.empty()) {
            engine::AssetRefWatch::Ref ref = std::move(queue_.front());
            queue_.pop_front();
            if (IsTemplate(ref.target)) {
                if (!seenTemplates_.insert(ref.target).second) continue;
                try {
                    engine::MemberUseWatch uses;
                    templates_.Validate(ref.target);
                    RefuseUnused(uses, &templates_.Load(ref.target));
                } catch (const engine::AssetError& e) {
                    if (ref.file.empty()) throw;
                    throw engine::AssetError(
                        e.File(), e.JsonPath(),
                        e.Problem() + " (template used by " + ref.file + ": " + ref.jsonPath + ")");
                }
                Add(watch.Take());
            } else if (IsImage(ref.target)) {
                if (!seenSprites_.insert(ref.target).second) continue;
                const std::filesystem::path file = assets_.Resolve(ref.target);
                if (auto problem = engine::CheckImageFile(file, options_.rasterise)) {
                    if (ref.file.empty()) throw engine::AssetError(file.string(), "", *problem);
                    throw engine::AssetError(ref.file, ref.jsonPath,
                                             "sprite \"" + ref.target + "\" cannot be drawn: " + *problem);
                }
            } else if (IsSound(ref.target)) {
                // By the synthesiser's own rules, so a sound the game would only render on its first
                // play (and then drop with a log line) is refused here.
                if (!seenSounds_.insert(ref.target).second) continue;
                try {
                    engine::LoadSynthDescription(assets_, ref.target);
                } catch (const engine::AssetError& e) {
                    if (ref.file.empty()) throw;
                    throw engine::AssetError(e.File(), e.JsonPath(),
                                             e.Problem() + " (sound used by " + ref.file + ": " + ref.jsonPath + ")");
                }
            }
            // Anything else (settings assets) is checked by its own reader.
        }
    }

    size_t Templates() const { return seenTemplates_.size(); }
    size_t Sprites() const { return seenSprites_.size(); }
    size_t Sounds() const { return seenSounds_.size(); }

  private:
    const engine::AssetRoot& assets_;
    engine::TemplateLibrary templates_;
    AssetCheckOptions options_;
    std::deque<engine::AssetRefWatch::Ref> queue_;
    std::set<std::string> seenTemplates_;
    std::set<std::string> seenSprites_;
    std::set<std::string> seenSounds_;
};

// A city's background is named by a plain path (its layers are checked with the bundle); the
// template itself is checked like every other.
void AddBackgrounds(std::vector<engine::AssetRefWatch::Ref>& refs, const engine::AssetRoot& assets,
                    const SettingsBundle& b) {
    const std::string file = assets.Resolve(SettingsFiles::CitySetting(b.isTest)).string();
    for (size_t c = 0; c < b.citySetting->cities.size(); ++c) {
        const std::string& bg = b.citySetting->cities[c].BGPrefabPath;
        if (!bg.empty()) refs.push_back({file, "/citys/" + std::to_string(c) + "/BGPrefabPath", bg});
    }
}

// Both configurations, with what they reference.
std::vector<engine::AssetRefWatch::Ref> LoadBothSettings(const engine::AssetRoot& assets, AssetCheckResult& result) {
    engine::AssetRefWatch watch;
    engine::MemberUseWatch uses;
    result.production = LoadSettingsBundle(assets, false);
    result.test = LoadSettingsBundle(assets, true);
    RefuseUnused(uses);
    return watch.Take();
}

}  // namespace

AssetCheckResult CheckAuthoredAssets(const engine::AssetRoot& assets,
                                     const engine::ComponentRegistry& registry,
                                     const std::vector<std::string>& rootTemplates,
                                     const AssetCheckOptions& options) {
    AssetCheckResult result;
    std::vector<engine::AssetRefWatch::Ref> refs = LoadBothSettings(assets, result);
    for (const SettingsBundle* b : {&result.production, &result.test}) AddBackgrounds(refs, assets, *b);
    for (const std::string& root : rootTemplates) refs.push_back({"", "", root});
    CheckReferencedAssets(assets, registry, std::move(refs), options, result);
    return result;
}

void CheckReferencedAssets(const engine::AssetRoot& assets, const engine::ComponentRegistry& registry,
                           std::vector<engine::AssetRefWatch::Ref> refs, const AssetCheckOptions& options,
                           AssetCheckResult& result) {
    engine::AssetRefWatch watch;
    Checker checker(assets, registry, options);
    checker.Add(std::move(refs));
    checker.Drain(watch);
    if (options.everyFile) {
        for (const std::string& t : FilesBelow(assets, "templates", ".json")) checker.Add(t);
        for (const std::string& s : FilesBelow(assets, "sprites", ".svg")) checker.Add(s);
        for (const std::string& s : FilesBelow(assets, "audio", ".json")) checker.Add(s);
        checker.Drain(watch);
    }
    result.templates = checker.Templates();
    result.sprites = checker.Sprites();
    result.sounds = checker.Sounds();
}

StartupAssetCheck CheckAuthoredAssetsAtStart(const engine::AssetRoot& assets,
                                             const engine::ComponentRegistry& registry,
                                             const std::vector<std::string>& rootTemplates,
                                             const std::filesystem::path& cacheFolder) {
    StartupAssetCheck out;
    const AssetCheckRecord record(cacheFolder);
    // Taken before the check reads anything: a file edited while it runs makes the next start check.
    const AssetFingerprint fingerprint =
        record.Enabled() ? FingerprintAssets(assets.Root(), AssetCheckIdentity(rootTemplates)) : AssetFingerprint{};
    try {
        if (record.Holds(fingerprint)) {
            LoadBothSettings(assets, out.result);
            out.skipped = true;
            out.summary = "asset check: skipped, nothing changed since the last good check";
            return out;
        }
        out.result = CheckAuthoredAssets(assets, registry, rootTemplates);
    } catch (const engine::AssetError&) {
        // The fault is reported again on every start until it is mended.
        record.Remove();
        throw;
    }
    out.summary = "asset check: " + std::to_string(out.result.templates) + " templates, " +
                  std::to_string(out.result.sprites) + " sprites, " + std::to_string(out.result.sounds) + " sounds";
    if (!record.Enabled()) return out;
    if (!fingerprint.Ok()) {
        out.recordNote = "asset check: not recorded, every start checks in full: " + fingerprint.problem;
        record.Remove();
    } else if (!fingerprint.Settled()) {
        // A file this fresh could change again within its mtime's tick unseen; a later start records.
        record.Remove();
    } else if (auto problem = record.Store(fingerprint)) {
        out.recordNote = "asset check: not recorded, every start checks in full: " + *problem;
    }
    return out;
}

}  // namespace pellorin
