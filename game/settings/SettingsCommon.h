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

// Reads a float that must be at least `min`.
float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min);
float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min, float def);
// Reads an integer that must be at least `min`.
int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min);
int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min, int def);

// Reads the asset's "name" member (required).
void ReadAbstractSetting(const engine::JsonReader& r, AbstractSetting& out);

}  // namespace pellorin
