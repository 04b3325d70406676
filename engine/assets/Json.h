#pragma once
// JSON loading for authored data (settings, templates) with errors that say where: the file, the JSON
// path inside it (as a JSON pointer, "/levels/3/Items/0/type") and what was expected there.
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <utility>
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

// Collects, while it lives, every file reference read through JsonReader::FileRef on this thread
// (the referring file, the JSON path of the member and the referenced path), so the asset check can
// follow them to the templates and sprites they name. Watches nest; the innermost one collects.
class AssetRefWatch {
  public:
    struct Ref {
        std::string file;      // the file holding the reference
        std::string jsonPath;  // where in it
        std::string target;    // the referenced path, relative to the asset root
    };
    AssetRefWatch();
    ~AssetRefWatch();
    AssetRefWatch(const AssetRefWatch&) = delete;
    AssetRefWatch& operator=(const AssetRefWatch&) = delete;

    const std::vector<Ref>& Refs() const { return refs_; }
    // Takes what was collected so far.
    std::vector<Ref> Take() { return std::exchange(refs_, {}); }
    // Called by the readers; does nothing without a watch.
    static void Note(const std::string& file, const std::string& jsonPath, const std::string& target);

  private:
    AssetRefWatch* outer_;
    std::vector<Ref> refs_;
};

// Notes, while it lives, which members of every object read through a JsonReader on this thread were
// asked for, so that a member no reader knows (a misspelt field) can be reported instead of being
// silently left at its default. Watches nest; the innermost one notes.
class MemberUseWatch {
  public:
    struct Unused {
        std::string file;
        std::string jsonPath;  // of the member
        std::string key;
    };
    MemberUseWatch();
    ~MemberUseWatch();
    MemberUseWatch(const MemberUseWatch&) = delete;
    MemberUseWatch& operator=(const MemberUseWatch&) = delete;

    // The members of the objects read so far that nobody asked for, in file and path order.
    std::vector<Unused> UnusedMembers() const;
    // Called by JsonReader; do nothing without a watch.
    static void NoteObject(const std::string& file, const std::string& path, const Json& node);
    static void NoteAsked(const Json& node, const std::string& key);

  private:
    struct Entry {
        std::string file;
        std::string path;
        std::vector<std::string> keys;
        std::vector<std::string> asked;
    };
    MemberUseWatch* outer_;
    // By node; a node read again under another path (a temporary reused) starts afresh.
    std::unordered_map<const Json*, Entry> objects_;
};

// The deepest nesting of arrays and objects read from a file: the readers and the destructor of a
// parsed document recurse, so thousands of nested brackets would overflow the stack.
constexpr int kMaxJsonDepth = 64;

// Where TEXT's nesting of arrays and objects (brackets outside strings) first goes deeper than
// MAX_DEPTH: the byte offset of the opening bracket, or nothing when it stays within. Run before
// parsing, so a document too deep is never built.
std::optional<size_t> FindTooDeepNesting(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses a whole file. Throws AssetError for a missing file, invalid JSON (with line and column),
// nesting deeper than kMaxJsonDepth (with line and column) or a number that is not finite or does not
// fit a float (with its JSON path).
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
