#include "game/data/ScriptUtils.h"

#include <charconv>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace pellorin {

namespace {

// The shortest text that reads back as the same float ("1.5", "0.1", "1e+10").
std::string FloatText(float v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("NaN");
}

}  // namespace

DateTime ScriptUtils::TimeStampToDateTime(const std::string& text) {
    return DateTime::FromMillis(TimeStampHelper::ParseInt64(text));
}

float ScriptUtils::GetRandomFloat(float min, float max, engine::Random& random) {
    return random.Range(min, max);
}

int ScriptUtils::GetRandomInt(int min, int max, engine::Random& random) {
    return random.Range(min, max);
}

int ScriptUtils::GetWeightRandom(std::span<const int> weights, engine::Random& random) {
    int64_t best = 0;
    // When every draw comes out 0, the first index that may be chosen at all wins, never one of
    // weight 0 (with weights 0 and 5 a draw of 0 for the second must not pick the first).
    int result = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) {
            result = int(i);
            break;
        }
    }
    for (size_t i = 0; i < weights.size(); ++i) {
        // 64-bit product: an authored weight above 21 million must not overflow.
        int64_t r = int64_t(GetRandomInt(0, 100, random)) * int64_t(weights[i]);
        if (r > best) {
            result = int(i);
            best = r;
        }
    }
    return result;
}

engine::SceneObject* ScriptUtils::FindTheChildNode(const engine::SceneObject* parent,
                                                   const std::string& childName) {
    if (!parent) return nullptr;
    if (engine::SceneObject* direct = parent->Find(childName)) return direct;
    for (engine::SceneObject* child : parent->Children())
        if (engine::SceneObject* hit = FindTheChildNode(child, childName)) return hit;
    return nullptr;
}

engine::Vec2 ScriptUtils::Get2DViewSize(const engine::Camera& camera) {
    return camera.ViewSize();
}

engine::Vec2 ScriptUtils::GetSprite2dSize(const engine::SpriteRenderer& sprite) {
    engine::Rect b = sprite.Bounds();
    return {b.w, b.h};
}

std::string ScriptUtils::ToFString(engine::Vec2 v) {
    return "(x:" + FloatText(v.x) + ",y:" + FloatText(v.y) + ")";
}

std::string ScriptUtils::ToFString(engine::Vec3 v) {
    return "(x:" + FloatText(v.x) + ",y:" + FloatText(v.y) + ",z:" + FloatText(v.z) + ")";
}

float ScriptUtils::TempDiscount(float price, int num) {
    for (int i = num; i > 1; --i) price *= 1.1f;
    return price;
}

}  // namespace pellorin
