/*
 * Reads single members of a settings object and checks them before they reach a record. References
 * to templates, sprites and settings assets go through FileWithExtension, which tests the ending
 * before following the path; optional forms return an empty string when there is nothing to
 * follow. Number readers fetch the value, compare it with its limits and report a failure under
 * the member's key with the value found. Overloads with a default return it untested when the
 * member is absent, so a caller must pass one that suits its own limits.
 */
#include "game/settings/SettingsCommon.h"

#include <cmath>
#include <sstream>

namespace pellorin {

namespace {
std::string Number(float v) {
    // A stream prints floats short, 0.5 and 3600, where std::to_string would put 0.500000 and
    // 3600.000000 in the messages.
    std::ostringstream os;
    os << v;
    return os.str();
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The length test must come first: for a shorter string the subtraction would wrap around to a
    // huge position and compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A required reference to an existing file with the given extension.
std::string FileWithExtension(const engine::JsonReader& r, const std::string& key,
                              const engine::AssetRoot& assets, const std::string& ext, const char* what) {
    std::string rel = r.String(key);
    // The match is exact in case, so hero.SVG is not taken for an .svg file.
    if (!EndsWith(rel, ext))
        r.Fail(key, std::string("expected a path to ") + what + " (" + ext + " file), found \"" + rel + "\"");
    return r.FileRef(key, assets);
}
}  // namespace

std::string SettingsLoadContext::JsonFileRef(const engine::JsonReader& r, const std::string& key) const {
    return FileWithExtension(r, key, assets_, ".json", "a settings asset");
}

std::string ReadTemplateRef(const engine::JsonReader& r, const std::string& key,
                            const engine::AssetRoot& assets) {
    return FileWithExtension(r, key, assets, ".json", "an object template");
}

std::string ReadOptionalTemplateRef(const engine::JsonReader& r, const std::string& key,
                                    const engine::AssetRoot& assets) {
    // The presence test runs first, so a missing member never reaches String, which is the read
    // for required members.
    if (!r.Has(key) || r.String(key).empty()) return "";
    return ReadTemplateRef(r, key, assets);
}

std::string ReadSpriteRef(const engine::JsonReader& r, const std::string& key,
                          const engine::AssetRoot& assets) {
    return FileWithExtension(r, key, assets, ".svg", "a sprite");
}

std::string ReadPictureRef(const engine::JsonReader& r, const std::string& key,
                           const engine::AssetRoot& assets) {
    // Has is not asked here: the member must be present even when its text is empty.
    if (r.String(key).empty()) return "";
    return ReadSpriteRef(r, key, assets);
}

std::string ReadOptionalClipRef(const engine::JsonReader& r, const std::string& key,
                                const engine::AssetRoot& assets) {
    if (!r.Has(key) || r.String(key).empty()) return "";
    return r.FileRef(key, assets);
}

std::vector<std::string> ReadClipList(const engine::JsonReader& r, const std::string& key,
                                      const engine::AssetRoot& assets) {
    std::vector<std::string> out;
    if (!r.Has(key)) return out;
    const engine::Json& arr = r.Array(key);
    for (size_t i = 0; i < arr.size(); ++i) {
        // Array elements have no key for FileRef, so the checks are made by hand and the error
        // path is built here; the third clip's ends in /2.
        const std::string where = r.PathOf(key) + "/" + std::to_string(i);
        if (!arr[i].is_string()) throw engine::AssetError(r.File(), where, "expected a clip path (a string)");
        std::string rel = arr[i].get<std::string>();
        // Any two dots in a row are refused, even inside a name such as a..b; an empty path passes
        // this test and goes on to Exists.
        if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/'))
            throw engine::AssetError(r.File(), where,
                                     "expected a path inside the assets folder, found \"" + rel + "\"");
        if (!assets.Exists(rel))
            throw engine::AssetError(r.File(), where, "referenced file \"" + rel + "\" does not exist");
        out.push_back(rel);
    }
    return out;
}

float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min) {
    float v = r.Float(key);
    // Written as a negated comparison so that NaN, for which v >= min is false, fails too; v < min
    // would let it through.
    if (!(v >= min)) r.Fail(key, "expected a number of at least " + Number(min) + ", found " + Number(v));
    return v;
}
float ReadFloatAtLeast(const engine::JsonReader& r, const std::string& key, float min, float def) {
    return r.Has(key) ? ReadFloatAtLeast(r, key, min) : def;
}

float ReadFloatIn(const engine::JsonReader& r, const std::string& key, float min, float max) {
    float v = r.Float(key);
    if (!(v >= min && v <= max))
        r.Fail(key, "expected a number from " + Number(min) + " to " + Number(max) + ", found " + Number(v));
    return v;
}
float ReadFloatIn(const engine::JsonReader& r, const std::string& key, float min, float max, float def) {
    return r.Has(key) ? ReadFloatIn(r, key, min, max) : def;
}

float ReadPositiveAtMost(const engine::JsonReader& r, const std::string& key, float max) {
    float v = r.Float(key);
    // Zero itself fails, as does NaN; max passes.
    if (!(v > 0.0f && v <= max))
        r.Fail(key, "expected a number above 0 and at most " + Number(max) + ", found " + Number(v));
    return v;
}
float ReadPositiveAtMost(const engine::JsonReader& r, const std::string& key, float max, float def) {
    return r.Has(key) ? ReadPositiveAtMost(r, key, max) : def;
}

namespace {
// Each component is held to the limit regardless of sign: with max 100, (3, -100) passes and (3,
// -101) fails under the vector's key.
void CheckWithin(const engine::JsonReader& r, const std::string& key, const float* v, size_t n, float max) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= max))
            r.Fail(key, "expected components from " + Number(-max) + " to " + Number(max) + ", found " +
                            Number(v[i]));
}
}  // namespace

engine::Vec2 ReadVec2Within(const engine::JsonReader& r, const std::string& key, float max) {
    engine::Vec2 v = r.ReadVec2(key);
    // Copied to an array so that one check serves vectors of two and three components.
    const float c[] = {v.x, v.y};
    CheckWithin(r, key, c, 2, max);
    return v;
}
engine::Vec3 ReadVec3Within(const engine::JsonReader& r, const std::string& key, float max) {
    engine::Vec3 v = r.ReadVec3(key);
    const float c[] = {v.x, v.y, v.z};
    CheckWithin(r, key, c, 3, max);
    return v;
}

int ReadIntIn(const engine::JsonReader& r, const std::string& key, int min, int max, int def) {
    if (!r.Has(key)) return def;
    int v = r.Int(key);
    if (v < min || v > max)
        r.Fail(key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", found " + std::to_string(v));
    return v;
}

int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min) {
    int v = r.Int(key);
    if (v < min)
        r.Fail(key,
               "expected an integer of at least " + std::to_string(min) + ", found " + std::to_string(v));
    return v;
}
int ReadIntAtLeast(const engine::JsonReader& r, const std::string& key, int min, int def) {
    return r.Has(key) ? ReadIntAtLeast(r, key, min) : def;
}

// Takes the base type, so the reader of a derived record can pass its own object.
void ReadAbstractSetting(const engine::JsonReader& r, AbstractSetting& out) {
    out.name = r.String("name");
}

}  // namespace pellorin
