/*
 * Examines a background template as plain JSON and refuses a scrolling layer whose tiles would
 * leave a gap. CheckBackgroundTemplate loads the document and hands its root to CheckObject, which
 * measures the tiles of a layer, asks BGTilesCoverView and then descends into the children. The
 * first fault throws and ends the walk.
 */
#include "game/settings/BackgroundCheck.h"

#include <cmath>
#include <sstream>

namespace pellorin {

bool BGTilesCoverView(int count, float width, float viewWidth) {
    // One tile is left out because it is the one being moved. For a view of 9 and tiles of 3, four
    // tiles reach 9 and fail against 9.1, while five reach 12 and pass.
    return width > 0.0f && float(count - 1) * width >= viewWidth + 0.1f;
}

namespace {

// The member as text; "" when it is absent or not a string (the template check reports those).
std::string TextOf(const engine::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns the first component of that type, or null. The pointer looks into `object`, so it must
// not outlive the document.
const engine::Json* ComponentOf(const engine::Json& object, const char* type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const engine::Json& c : *it)
        if (c.is_object() && TextOf(c, "type") == type) return &c;
    return nullptr;
}

std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void CheckObject(const engine::Json& object, const std::string& path, const std::string& file,
                 float viewWidth) {
    auto children = object.find("children");
    const bool hasChildren = children != object.end() && children->is_array();
    if (ComponentOf(object, "ScrollBG")) {
        int count = 0;
        float width = 0.0f;
        if (hasChildren)
            for (size_t i = 0; i < children->size(); ++i) {
                const engine::Json& child = (*children)[i];
                const engine::Json* sprite = ComponentOf(child, "SpriteRenderer");
                // Other children are not tiles, yet they keep their index, so the reported path
                // still matches the file.
                if (!sprite) continue;
                const std::string childPath = path + "/children/" + std::to_string(i);
                auto size = sprite->find("size");
                if (size == sprite->end() || !size->is_array() || size->empty() || !(*size)[0].is_number())
                    throw engine::AssetError(file, childPath,
                                             "a scrolling tile needs the \"size\" of its sprite");
                float scale = 1.0f;
                if (auto t = child.find("transform"); t != child.end() && t->is_object())
                    if (auto s = t->find("scale"); s != t->end() && s->is_array() && !s->empty() &&
                                                   (*s)[0].is_number())
                        scale = std::fabs((*s)[0].get<float>());
                // The first tile's width spaces them all.
                if (count == 0) width = (*size)[0].get<float>() * scale;
                // Later tiles still need a valid size, though only their number enters the sum.
                ++count;
            }
        // A layer without tiles arrives with count 0 and width 0, fails, and is told to have at
        // least 2. For tiles of 4 and a view of 9 the advice is ceil(9.1 / 4) + 1 = 4.
        if (!BGTilesCoverView(count, width, viewWidth)) {
            // In floating point: a tile of a tiny width needs more tiles than an int holds.
            const float needed = width > 0.0f ? std::ceil((viewWidth + 0.1f) / width) + 1.0f : 2.0f;
            throw engine::AssetError(
                file, path,
                "the scrolling layer \"" + TextOf(object, "name") + "\" has " +
                    std::to_string(count) + " tiles " + Number(width) + " wide, which cannot cover the view (" +
                    Number(viewWidth) + " wide) plus one tile; it needs at least " + Number(needed));
        }
    }
    // Runs for a scrolling layer too, so a layer nested inside another is checked as well.
    if (hasChildren)
        for (size_t i = 0; i < children->size(); ++i)
            if ((*children)[i].is_object())
                CheckObject((*children)[i], path + "/children/" + std::to_string(i), file, viewWidth);
}

}  // namespace

void CheckBackgroundTemplate(const engine::AssetRoot& assets, const std::string& relPath, float viewWidth) {
    const std::string file = assets.Resolve(relPath).string();
    const engine::Json doc = engine::LoadJsonFile(file);
    if (doc.is_object()) CheckObject(doc, "", file, viewWidth);
}

}  // namespace pellorin
