#pragma once
// Shared pieces of every settings asset: the named-asset base, the loading context that follows
// references between asset files (each file read once, cycles refused), and readers for the kinds of
// reference an asset holds (other assets, object templates, sprites, clips).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/Json.h"

namespace pellorin {

// Base of the named settings assets (item kinds, weapon settings). The name only identifies the asset.
struct AbstractSetting {
    virtual ~AbstractSetting() = default;
    std::string name;
};

// Reads one tree of settings assets below an asset root. Referenced asset files are loaded on first
// reference and shared afterwards, so two settings that name the same file hold the same object.
class SettingsLoadContext {
  public:
    explicit SettingsLoadContext(const engine::AssetRoot& assets) : assets_(assets) {}

    const engine::AssetRoot& Assets() const { return assets_; }

    // Loads (or returns the already loaded) asset at a path relative to the asset root. A missing file
    // or invalid JSON throws AssetError naming that file.
    template <class T, class ReadFn>
    std::shared_ptr<const T> LoadFile(const std::string& relPath, ReadFn read) {
        const std::string key = relPath + "|" + typeid(T).name();
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<const T>(it->second);
        const std::string file = assets_.Resolve(relPath).string();
        engine::Json doc = engine::LoadJsonFile(file);
        engine::JsonReader reader(doc, file);
        auto asset = std::make_shared<const T>(read(reader, *this));
        cache_[key] = asset;
        files_[asset.get()] = file;
        return asset;
    }

    // As LoadFile, for a reader that makes the asset itself (a record whose kind only the reader
    // knows); `kind` keys the cache beside the path.
    template <class T, class ReadFn>
    std::shared_ptr<const T> LoadShared(const std::string& relPath, const std::string& kind, ReadFn read) {
        const std::string key = relPath + "|" + kind;
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<const T>(it->second);
        const std::string file = assets_.Resolve(relPath).string();
        engine::Json doc = engine::LoadJsonFile(file);
        engine::JsonReader reader(doc, file);
        std::shared_ptr<const T> asset = read(reader, *this);
        cache_[key] = asset;
        files_[asset.get()] = file;
        return asset;
    }

    // Follows the asset reference held by member `key` of `owner`: a path relative to the asset root
    // that must name an existing JSON file. Errors inside the referenced file name that file.
    template <class T, class ReadFn>
    std::shared_ptr<const T> Ref(const engine::JsonReader& owner, const std::string& key, ReadFn read) {
        return LoadFile<T>(JsonFileRef(owner, key), read);
    }

    // The file an asset loaded through this context came from ("" for anything else).
    std::string FileOf(const void* asset) const {
        auto it = files_.find(asset);
        return it == files_.end() ? std::string() : it->second;
    }

    // A required path to an existing .json file (asset or object template).
    std::string JsonFileRef(const engine::JsonReader& r, const std::string& key) const;

  private:
    const engine::AssetRoot& assets_;
    std::map<std::string, std::shared_ptr<const void>> cache_;
    std::map<const void*, std::string> files_;
};

// A required object template reference (a .json file below the asset root that must exist).
std::string ReadTemplateRef(const engine::JsonReader& r, const std::string& key,
                            const engine::AssetRoot& assets);
// An object template that may be absent: a missing member or "" reads as "" (no template).
std::string ReadOptionalTemplateRef(const engine::JsonReader& r, const std::string& key,
                                    const engine::AssetRoot& assets);
// A required sprite: an existing .svg file.
std::string ReadSpriteRef(const engine::JsonReader& r, const std::string& key,
                          const engine::AssetRoot& assets);
// A picture shown by the screens: the member is required, "" means no picture yet, anything else
// must name an existing .svg file.
std::string ReadPictureRef(const engine::JsonReader& r, const std::string& key,
                           const engine::AssetRoot& assets);
// An audio clip that may be absent: a missing member or "" reads as "" (silent); otherwise the file
// must exist.
std::string ReadOptionalClipRef(const engine::JsonReader& r, const std::string& key,
                                const engine::AssetRoot& assets);
// A list of clips, each an existing file; an absent member reads as an empty list.
std::vector<std::string> ReadClipList(const engine::JsonReader& r, const std::string& key,
                                      const engine::AssetRoot& assets);

// Reads an enumeration written by name or by value into an enum class whose values are 0, 1, 2, ...
template <class E>
E ReadEnumAs(const engine::JsonReader& r, const std::string& key, const std::vector<std::string>& names) {
    return static_cast<E>(engine::ReadEnum(r, key, names));
}
template <class E>
E ReadEnumAs(const engine::JsonReader& r, const std::string& key, const std::vector<std::string>& names,
             E def) {
    return static_cast<E>(engine::ReadEnum(r, key, names, static_cast<int>(def)));
}

// Reads a required array of objects with `read` applied to each element.
template <class T, class ReadFn>
std::vector<T> ReadObjectList(const engine::JsonReader& r, const std::string& key, ReadFn read) {
    std::vector<T> out;
    for (const engine::JsonReader& e : r.ObjectArray(key)) out.push_back(read(e));
    return out;
}
// The same for an optional array: absent reads as empty.
template <class T, class ReadFn>
std::vector<T> ReadOptionalObjectList(const engine::JsonReader& r, const std::string& key, ReadFn read) {
    std::vector<T> out;
    for (const engine::JsonReader& e : r.OptionalObjectArray(key)) out.push_back(read(e));
    return out;
}

// Bounds that keep authored numbers within what the game and the physics handle. The play field's
// view is 9 × 16 world units and Box2D is tuned for bodies of 0.1 to 10 units, so lengths stay far
// inside the range where its assertions hold; times stay within the hour a level may last.
inline constexpr float kMaxWorldLength = 100.0f;  // sizes, positions and offsets, world units
inline constexpr float kMaxMass = 1000.0f;        // body masses
inline constexpr float kMaxImpulse = 1000.0f;     // impulses, forces, speeds and torques
inline constexpr float kMaxSeconds = 3600.0f;     // durations, intervals and spacings
inline constexpr float kMaxTimeScale = 10.0f;     // global time scales (the physics step follows them)
inline constexpr int kMaxLevelSeconds = 3600;     // a level's clock

// Reads a float in [min, max].
float ReadFloatIn(const engine::JsonReader& r, const std::string& key, float min, float max);
float ReadFloatIn(const engine::JsonReader& r, const std::string& key, float min, float max, float def);
// Reads a float above 0 and at most `max` (sizes, masses, intervals that must not be zero).
float ReadPositiveAtMost(const engine::JsonReader& r, const std::string& key, float max);
float ReadPositiveAtMost(const engine::JsonReader& r, const std::string& key, float max, float def);
// Reads a vector whose components lie in [-max, max].
engine::Vec2 ReadVec2Within(const engine::JsonReader& r, const std::string& key, float max);
engine::Vec3 ReadVec3Within(const engine::JsonReader& r, const std::string& key, float max);
// Reads an integer in [min, max].
int ReadIntIn(const engine::JsonReader& r, const std::string& key, int min, int max, int def);

// Reads a float that must be at least `min`.
float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min);
float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min, float def);
// Reads an integer that must be at least `min`.
int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min);
int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min, int def);

// Reads the asset's "name" member (required).
void ReadAbstractSetting(const engine::JsonReader& r, AbstractSetting& out);

}  // namespace pellorin
