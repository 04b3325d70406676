/*
 * Loads JSON documents and reads typed members from them, throwing failures as AssetError with the
 * file and the place inside it. LoadJsonFile caps the nesting, parses, then checks the numbers.
 * JsonReader wraps one object node of the result and hands out values or readers for nested
 * objects, extending the path on the way down. Lookups go through Has and Member, which report to
 * a MemberUseWatch, while FileRef reports to an AssetRefWatch; both are found through thread-local
 * pointers, so reading works with or without one. Readers point into the document, which must
 * outlive them.
 */
#include "engine/assets/Json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <tuple>
#include <sstream>

namespace engine {

// The base class is initialised first, so the message is built from the strings before they are
// moved into the fields. An empty path is shown as "/", the whole document.
AssetError::AssetError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + problem),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

// The error_code overload reports a failed lookup as false instead of throwing. An empty name is
// refused early, as it would resolve to no particular file.
bool AssetRoot::Exists(const std::string& relative) const {
    std::error_code ec;
    return !relative.empty() && std::filesystem::is_regular_file(Resolve(relative), ec);
}

namespace {
// Every authored number is read into a float somewhere: one that is not finite, or that a float
// cannot hold, is refused where it stands instead of turning into infinity in the game.
void CheckNumbers(const Json& j, const std::string& file, const std::string& path) {
    // Integers need no test: even the largest 64-bit one is far inside a float's range. A value
    // such as 1e39 does fit a double, so it parses, but is refused here.
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
            throw AssetError(file, path, "expected a finite number (within ±3.4e38)");
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) CheckNumbers(it.value(), file, path + "/" + it.key());
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) CheckNumbers(j[i], file, path + "/" + std::to_string(i));
    }
}

// Where the parser is, as a JSON pointer: the parser gives no position for a number too large to
// hold, so the path to it is followed through the parse events.
class ParsePath {
  public:
    // For {"a": [1, 1e400]} the object pushes a frame, the key names it "a", the array pushes a
    // frame at index 0 and the value 1 moves that to 1. The parser then throws on 1e400, leaving
    // Pointer() at "/a/1".
    bool OnEvent(nlohmann::json::parse_event_t event, const Json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                stack_.push_back({event == E::array_start, 0, ""});
                break;
            case E::key:
                if (!stack_.empty() && parsed.is_string()) stack_.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                // A closed container was itself one value of whatever encloses it, so after the
                // pop the case falls through to advance the parent's index. In [[1], 2] the outer
                // index goes from 0 to 1 when the inner array ends.
                if (!stack_.empty()) stack_.pop_back();
                [[fallthrough]];
            case E::value:
                if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
                break;
        }
        // Returning false would make the parser discard the value.
        return true;
    }
    std::string Pointer() const {
        std::string p;
        for (const Frame& f : stack_) p += "/" + (f.array ? std::to_string(f.index) : f.key);
        return p;
    }

  private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Frame> stack_;
};

// The innermost active watch of each kind on this thread. A watch saves the previous pointer and
// restores it when destroyed, so watches must end in the reverse order of their creation, on the
// thread that made them.
thread_local AssetRefWatch* currentWatch = nullptr;
thread_local MemberUseWatch* currentUseWatch = nullptr;
}  // namespace

MemberUseWatch::MemberUseWatch() : outer_(currentUseWatch) {
    currentUseWatch = this;
}
MemberUseWatch::~MemberUseWatch() {
    currentUseWatch = outer_;
}
// Only the innermost watch records; outer ones see nothing until it ends. Entries are keyed by the
// node's address, so the document has to stay in place while it is being read.
void MemberUseWatch::NoteObject(const std::string& file, const std::string& path, const Json& node) {
    if (!currentUseWatch || !node.is_object()) return;
    Entry& e = currentUseWatch->objects_[&node];
    // A second reader on the same object keeps the keys already asked for. A different file or
    // path at this address is taken as another node, and the entry starts afresh.
    if (e.path == path && e.file == file) return;
    e = Entry{file, path, {}, {}};
    for (auto it = node.begin(); it != node.end(); ++it) e.keys.push_back(it.key());
}
// Keys are noted whether or not the object has them, and once each. Nodes that no JsonReader has
// wrapped under this watch have no entry and are ignored.
void MemberUseWatch::NoteAsked(const Json& node, const std::string& key) {
    if (!currentUseWatch) return;
    auto it = currentUseWatch->objects_.find(&node);
    if (it == currentUseWatch->objects_.end()) return;
    std::vector<std::string>& asked = it->second.asked;
    if (std::find(asked.begin(), asked.end(), key) == asked.end()) asked.push_back(key);
}
// Subtracts the asked keys from the present ones. An object at "/x" with members a and b, of which
// only a was asked for, yields "/x/b". Sorting by file and path is needed because the entries are
// keyed by address, which says nothing about their place in the document.
std::vector<MemberUseWatch::Unused> MemberUseWatch::UnusedMembers() const {
    std::vector<Unused> out;
    for (const auto& [node, e] : objects_)
        for (const std::string& k : e.keys)
            if (std::find(e.asked.begin(), e.asked.end(), k) == e.asked.end())
                out.push_back({e.file, e.path + "/" + k, k});
    std::sort(out.begin(), out.end(), [](const Unused& a, const Unused& b) {
        return std::tie(a.file, a.jsonPath) < std::tie(b.file, b.jsonPath);
    });
    return out;
}

AssetRefWatch::AssetRefWatch() : outer_(currentWatch) {
    currentWatch = this;
}
AssetRefWatch::~AssetRefWatch() {
    currentWatch = outer_;
}
// Does nothing when no watch is active, so FileRef can call it unconditionally.
void AssetRefWatch::Note(const std::string& file, const std::string& jsonPath, const std::string& rel) {
    if (currentWatch) currentWatch->refs_.push_back({file, jsonPath, rel});
}

// Returns the offset of the first bracket that goes past the limit: with maxDepth 2, "[[[" gives
// 2. It scans the raw text so that LoadJsonFile can refuse a deep document before CheckNumbers,
// which recurses once per level, walks it. Brackets inside strings do not count, hence the
// tracking of quotes and escapes.
std::optional<size_t> FindTooDeepNesting(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote included
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are the parser's to report.
            if (depth > 0) --depth;
        }
    }
    return std::nullopt;
}

namespace {
// "line L, column C" of a byte offset, both counted from 1.
std::string LineAndColumn(const std::string& text, size_t offset) {
    // An offset past the end is reported as the position just after the last byte.
    offset = std::min(offset, text.size());
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
}  // namespace

Json LoadJsonFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes untranslated, so offsets found in the text match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "", "file not found or not readable");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (const std::optional<size_t> deep = FindTooDeepNesting(text))
        throw AssetError(file.string(), "",
                         "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " at " +
                             LineAndColumn(text, *deep));
    try {
        Json doc = Json::parse(text);
        // The AssetError thrown here passes by the handlers below, which catch only the parser's
        // own exception types.
        CheckNumbers(doc, file.string(), "");
        return doc;
    } catch (const nlohmann::json::out_of_range&) {
        // A number such as 1e400 that not even a double holds: parsed again, following the path.
        ParsePath where;
        try {
            // This parse is expected to throw at the same number as the first. The exception is
            // swallowed because only the position left in `where` matters.
            [[maybe_unused]] const Json partial =
                Json::parse(text, [&where](int, nlohmann::json::parse_event_t event, Json& parsed) {
                    return where.OnEvent(event, parsed);
                });
        } catch (const nlohmann::json::exception&) {
        }
        throw AssetError(file.string(), where.Pointer(), "expected a finite number (within ±3.4e38)");
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1; the line and column are the author's.
        throw AssetError(file.string(), "", "invalid JSON at " + LineAndColumn(text, std::max<size_t>(std::min<size_t>(e.byte, text.size()), 1) - 1));
    }
}

// Keeps a pointer to the node, not a copy. Since the constructor refuses anything but an object,
// the other methods can look up members without checking the kind again.
JsonReader::JsonReader(const Json& node, std::string file, std::string path)
    : node_(&node), file_(std::move(file)), path_(std::move(path)) {
    if (!node_->is_object()) throw AssetError(file_, path_, "expected an object");
    MemberUseWatch::NoteObject(file_, path_, *node_);
}

std::string JsonReader::PathOf(const std::string& key) const {
    return path_ + "/" + key;
}

// Asking counts as use even when the member is absent, so an optional member read through a
// default never shows up as unused. A member holding null is present and gives true.
bool JsonReader::Has(const std::string& key) const {
    MemberUseWatch::NoteAsked(*node_, key);
    return node_->contains(key);
}

// Always throws, so callers may go on as if the check had passed. An empty key blames the object
// itself rather than one of its members.
void JsonReader::Fail(const std::string& key, const std::string& problem) const {
    throw AssetError(file_, key.empty() ? path_ : PathOf(key), problem);
}

// The reference points into the document, and a missing member throws instead of returning.
const Json& JsonReader::Member(const std::string& key) const {
    MemberUseWatch::NoteAsked(*node_, key);
    auto it = node_->find(key);
    if (it == node_->end()) Fail(key, "missing member \"" + key + "\"");
    return *it;
}

namespace {
const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        default:
            return "something else";
    }
}
}  // namespace

int JsonReader::Int(const std::string& key) const {
    const Json& j = Member(key);
    // True for signed and unsigned integers alike, but not for 2.0, which the parser stores as a
    // float.
    if (!j.is_number_integer()) Fail(key, std::string("expected an integer, found ") + KindName(j));
    // Read as unsigned first: a number above the signed range would otherwise wrap to a negative one.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT32_MAX)) Fail(key, "expected a 32-bit integer");
    int64_t v = j.get<int64_t>();
    // Catches negatives below the range, such as -3000000000; large positives were stopped above.
    if (v < INT32_MIN || v > INT32_MAX) Fail(key, "expected a 32-bit integer");
    return int(v);
}
// The default stands in only for an absent member. One that is present but of the wrong kind, null
// included, still throws; the other getters with a default behave the same.
int JsonReader::Int(const std::string& key, int def) const {
    return Has(key) ? Int(key) : def;
}

int64_t JsonReader::Int64(const std::string& key) const {
    const Json& j = Member(key);
    if (!j.is_number_integer()) Fail(key, std::string("expected an integer, found ") + KindName(j));
    // Without this test 9223372036854775808, one above the signed limit, would come out negative.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) Fail(key, "expected a 64-bit integer");
    return j.get<int64_t>();
}

float JsonReader::Float(const std::string& key) const {
    const Json& j = Member(key);
    // Integers are accepted too. Above 2^24 a float cannot hold every one of them: 16777217 reads
    // as 16777216.
    if (!j.is_number()) Fail(key, std::string("expected a number, found ") + KindName(j));
    return j.get<float>();
}
float JsonReader::Float(const std::string& key, float def) const {
    return Has(key) ? Float(key) : def;
}

bool JsonReader::Bool(const std::string& key) const {
    const Json& j = Member(key);
    if (!j.is_boolean()) Fail(key, std::string("expected true or false, found ") + KindName(j));
    return j.get<bool>();
}
bool JsonReader::Bool(const std::string& key, bool def) const {
    return Has(key) ? Bool(key) : def;
}

std::string JsonReader::String(const std::string& key) const {
    const Json& j = Member(key);
    if (!j.is_string()) Fail(key, std::string("expected a string, found ") + KindName(j));
    return j.get<std::string>();
}
std::string JsonReader::String(const std::string& key, const std::string& def) const {
    return Has(key) ? String(key) : def;
}

namespace {
// Reads n numbers from [a, b, …] or {"x":…, "y":…, "z":…}; the last `optional` may be absent.
void ReadNumbers(const JsonReader& r, const std::string& key, const Json& j, float* out, size_t n,
                 size_t optional) {
    // Four names, so n must not exceed 4.
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        // ReadVec3 passes n = 3 and optional = 1, so arrays of two or three numbers are accepted.
        // For [1, 2] the third slot is not written and keeps what the caller put there.
        if (j.size() < n - optional || j.size() > n)
            r.Fail(key, "expected an array of " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) r.Fail(key, "expected an array of numbers");
            out[i] = j[i].get<float>();
        }
        return;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                // Only the trailing components may be absent: with n = 3 and optional = 1 that is
                // z alone.
                if (i >= n - optional) continue;
                r.Fail(key, std::string("missing member \"") + names[i] + "\"");
            }
            if (!it->is_number()) r.Fail(key, std::string("expected a number for \"") + names[i] + "\"");
            out[i] = it->get<float>();
        }
        return;
    }
    r.Fail(key, "expected a vector ([x, y] or {\"x\":…, \"y\":…})");
}
}  // namespace

Vec2 JsonReader::ReadVec2(const std::string& key) const {
    float v[2] = {0, 0};
    ReadNumbers(*this, key, Member(key), v, 2, 0);
    return {v[0], v[1]};
}
Vec2 JsonReader::ReadVec2(const std::string& key, Vec2 def) const {
    return Has(key) ? ReadVec2(key) : def;
}

Vec3 JsonReader::ReadVec3(const std::string& key) const {
    // The zeros matter: z stays 0 when the document leaves it out.
    float v[3] = {0, 0, 0};
    ReadNumbers(*this, key, Member(key), v, 3, 1);
    return {v[0], v[1], v[2]};
}
Vec3 JsonReader::ReadVec3(const std::string& key, Vec3 def) const {
    return Has(key) ? ReadVec3(key) : def;
}

Color JsonReader::ReadColor(const std::string& key) const {
    const Json& j = Member(key);
    if (j.is_string()) {
        auto c = Color::Parse(j.get<std::string>());
        if (!c) Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *c;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-channel colour such as [0.2, 0.4, 0.6] comes out opaque.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Fail(key, "expected colour channels as numbers 0..1");
            v[i] = j[i].get<float>();
        }
        return {v[0], v[1], v[2], v[3]};
    }
    Fail(key, "expected a colour \"#RRGGBBAA\" or [r, g, b, a]");
}
Color JsonReader::ReadColor(const std::string& key, Color def) const {
    return Has(key) ? ReadColor(key) : def;
}

std::string JsonReader::FileRef(const std::string& key, const AssetRoot& assets) const {
    std::string rel = String(key);
    // The test is on the text alone, so ".." is refused wherever it occurs, even within a name
    // such as "a..b.png". Testing for an empty string first keeps rel[0] from being read on one.
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/'))
        Fail(key, "expected a path inside the assets folder, found \"" + rel + "\"");
    if (!assets.Exists(rel)) Fail(key, "referenced file \"" + rel + "\" does not exist");
    // Noted only after the checks, so a watch collects references whose files were found.
    AssetRefWatch::Note(file_, PathOf(key), rel);
    return rel;
}
// The default is returned as it is, neither checked for existence nor noted.
std::string JsonReader::FileRef(const std::string& key, const AssetRoot& assets,
                                const std::string& def) const {
    return Has(key) ? FileRef(key, assets) : def;
}

JsonReader JsonReader::Object(const std::string& key) const {
    const Json& j = Member(key);
    if (!j.is_object()) Fail(key, std::string("expected an object, found ") + KindName(j));
    return JsonReader(j, file_, PathOf(key));
}

const Json& JsonReader::Array(const std::string& key) const {
    const Json& j = Member(key);
    if (!j.is_array()) Fail(key, std::string("expected an array, found ") + KindName(j));
    return j;
}

// The caller passes the array's key because an element does not know its own place. Index 2 under
// "layers" in the root object gives the path "/layers/2", which later errors in that element build
// on.
JsonReader JsonReader::Element(const Json& element, size_t index, const std::string& key) const {
    std::string p = PathOf(key) + "/" + std::to_string(index);
    if (!element.is_object())
        throw AssetError(file_, p, std::string("expected an object, found ") + KindName(element));
    return JsonReader(element, file_, p);
}

// The readers point at elements inside the document, so the vector does not keep them alive. The
// first element that is not an object throws, and no partial list is returned.
std::vector<JsonReader> JsonReader::ObjectArray(const std::string& key) const {
    const Json& arr = Array(key);
    std::vector<JsonReader> out;
    out.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i) out.push_back(Element(arr[i], i, key));
    return out;
}

std::vector<JsonReader> JsonReader::OptionalObjectArray(const std::string& key) const {
    // An explicit null counts as absent here, unlike in the getters with a default. Has comes
    // first because at() throws the parser's own exception on a missing key.
    if (!Has(key) || Node().at(key).is_null()) return {};
    return ObjectArray(key);
}

// Returns a position in `names`, so their order must match the enum's values. With {"Constant",
// "Curve"}, both "Curve" and 1 give 1; names are compared exactly, case included.
int ReadEnum(const JsonReader& r, const std::string& key, const std::vector<std::string>& names) {
    if (!r.Has(key)) r.Fail(key, "missing member \"" + key + "\"");
    const Json& j = r.Node().at(key);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + names[i];
    if (j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) return int(i);
        r.Fail(key, "expected one of " + list + ", found \"" + j.get<std::string>() + "\"");
    }
    if (j.is_number_integer()) {
        // An unsigned number above the signed range turns negative in this conversion and then
        // fails the test for v >= 0.
        int64_t v = j.get<int64_t>();
        if (v >= 0 && v < int64_t(names.size())) return int(v);
    }
    // Reached by integers outside the list and by values that are neither string nor integer.
    r.Fail(key, "expected one of " + list);
}
int ReadEnum(const JsonReader& r, const std::string& key, const std::vector<std::string>& names, int def) {
    return r.Has(key) ? ReadEnum(r, key, names) : def;
}

}  // namespace engine
