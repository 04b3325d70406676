#pragma once
// JSON loading for authored data (settings, templates) with errors that say where: the file, the JSON
// path inside it (as a JSON pointer, "/levels/3/Items/0/type") and what was expected there.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Bad authored data. The program reports it in one line and exits with status 2.
class AssetError : public std::runtime_error {
  public:
    AssetError(std::string file, std::string jsonPath, std::string problem);
    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }
    const std::string& Problem() const { return problem_; }

  private:
    std::string file_;
    std::string jsonPath_;
    std::string problem_;
};

// The folder all authored content lives in; references between assets are paths relative to it.
class AssetRoot {
  public:
    explicit AssetRoot(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Resolve(const std::string& relative) const { return root_ / relative; }
    bool Exists(const std::string& relative) const;

  private:
    std::filesystem::path root_;
};

// Parses a whole file. Throws AssetError for a missing file or invalid JSON (with line and column).
Json LoadJsonFile(const std::filesystem::path& file);

// Reads the members of one JSON object; every failure throws AssetError naming file and path.
// A getter without a default requires the member; with a default, an absent member reads as the default
// (a present member of the wrong type is still an error).
class JsonReader {
  public:
    JsonReader(const Json& node, std::string file, std::string path = "");

    const Json& Node() const { return *node_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& key) const;

    bool Has(const std::string& key) const;
    bool IsObject() const { return node_->is_object(); }

    int Int(const std::string& key) const;
    int Int(const std::string& key, int def) const;
    int64_t Int64(const std::string& key) const;
    float Float(const std::string& key) const;
    float Float(const std::string& key, float def) const;
    bool Bool(const std::string& key) const;
    bool Bool(const std::string& key, bool def) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& def) const;
    // [x, y] or {"x":…, "y":…}
    Vec2 ReadVec2(const std::string& key) const;
    Vec2 ReadVec2(const std::string& key, Vec2 def) const;
    // [x, y, z] or {"x":…, "y":…, "z":…}; z may be left out
    Vec3 ReadVec3(const std::string& key) const;
    Vec3 ReadVec3(const std::string& key, Vec3 def) const;
    // "#RRGGBB(AA)" or [r, g, b(, a)] with channels 0..1
    Color ReadColor(const std::string& key) const;
    Color ReadColor(const std::string& key, Color def) const;
    // A path relative to the asset root naming a file that must exist.
    std::string FileRef(const std::string& key, const AssetRoot& assets) const;
    std::string FileRef(const std::string& key, const AssetRoot& assets, const std::string& def) const;

    // A required nested object.
    JsonReader Object(const std::string& key) const;
    // A required array of objects (each element checked to be an object).
    std::vector<JsonReader> ObjectArray(const std::string& key) const;
    // An optional array of objects: absent reads as empty.
    std::vector<JsonReader> OptionalObjectArray(const std::string& key) const;
    // A required array (any element kind); elements read through Element().
    const Json& Array(const std::string& key) const;
    JsonReader Element(const Json& element, size_t index, const std::string& key) const;

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

  private:
    const Json& Member(const std::string& key) const;
    const Json* node_;
    std::string file_;
    std::string path_;
};

// Reads a value of a named enumeration: a name from the list or its integer position.
int ReadEnum(const JsonReader& r, const std::string& key, const std::vector<std::string>& names);
int ReadEnum(const JsonReader& r, const std::string& key, const std::vector<std::string>& names, int def);

}  // namespace engine
