/*
 * Places an image in the world: size, pivot and the owner's transform become four corners, and
 * both the bounds and the drawing are derived from those corners. While the size is automatic it
 * follows the image's aspect, which is kept in `aspect_` and looked up on demand. Changing the
 * path drops that value, while reading from a template fills it straight away.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// The negated test turns away a NaN height as well as zero, so the division always has a positive
// divisor. A 200 × 100 image gives 2.0.
std::optional<float> AspectOf(const AssetRoot& assets, const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto size = CachedImageNaturalSize(assets.Resolve(path));
    if (!size || !(size->y > 0.0f)) return std::nullopt;
    return size->x / size->y;
}
}  // namespace

// Setting the same path again keeps the known aspect. A different path clears it, and the next
// NaturalAspect call measures the new image.
void SpriteRenderer::SetSprite(std::string path) {
    if (path == sprite_) return;
    sprite_ = std::move(path);
    aspect_.reset();
}

void SpriteRenderer::SetSize(Vec2 size) {
    size_ = size;
    autoSize_ = false;
}

Vec2 SpriteRenderer::Size() const {
    return autoSize_ ? Vec2{NaturalAspect(), 1.0f} : size_;
}

float SpriteRenderer::NaturalAspect() const {
    if (aspect_) return *aspect_;
    if (sprite_.empty()) return 1.0f;
    // The asset folder comes from the world: the render system's, else the template library's. (The
    // template reader settles the aspect itself, so this only runs for components already on an object.)
    World& world = GetWorld();
    if (auto* rs = world.GetSubsystem<RenderSystem>())
        aspect_ = AspectOf(rs->Sprites().Assets(), sprite_);
    else if (auto* lib = world.GetSubsystem<TemplateLibrary>())
        aspect_ = AspectOf(lib->Assets(), sprite_);
    if (!aspect_) aspect_ = 1.0f;  // unreadable: the draw reports it; do not retry every call
    return *aspect_;
}

// Scale is applied along the object's own axes before rotation, then the position is added. With
// size 2 × 1 and a centred pivot, the top-right corner starts as (1, 0.5); at scale 1 and 90
// degrees it lands at (-0.5, 1) from the object.
std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    Vec2 size = Size();
    float left = -pivot_.x * size.x, right = (1.0f - pivot_.x) * size.x;
    float bottom = -pivot_.y * size.y, top = (1.0f - pivot_.y) * size.y;
    const SceneObject& o = Owner();
    Vec2 pos = o.Position(), scale = o.LossyScale();
    float rad = o.Rotation() * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    auto world = [&](float x, float y) {
        x *= scale.x;
        y *= scale.y;
        return Vec2{pos.x + x * c - y * s, pos.y + x * s + y * c};
    };
    return {world(left, top), world(right, top), world(right, bottom), world(left, bottom)};
}

// The search starts from a real corner, not from zero, so a box far from the origin is not
// stretched to include it. Rotation or a negative scale can make any corner the extreme one, hence
// all four are compared.
Rect SpriteRenderer::Bounds() const {
    auto k = WorldCorners();
    float minX = k[0].x, maxX = k[0].x, minY = k[0].y, maxY = k[0].y;
    for (const Vec2& p : k) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(RenderContext& context, const Camera& camera) {
    if (sprite_.empty() || ColorByte(color_.a) == 0) return;
    Vec2 screen = context.ScreenSize();
    auto k = WorldCorners();
    ScreenQuad q;
    for (int i = 0; i < 4; ++i) q[i] = camera.WorldToScreen(k[i], screen);
    context.DrawSprite(sprite_, q, color_, flipX_, flipY_);
}

void SpriteRenderer::ReadFields(SpriteRenderer& s, const JsonReader& r, const TemplateContext& ctx) {
    s.sprite_ = r.FileRef("sprite", ctx.assets, "");
    s.aspect_ = AspectOf(ctx.assets, s.sprite_).value_or(1.0f);
    s.color_ = r.ReadColor("color", Color::White());
    s.flipX_ = r.Bool("flipX", false);
    s.flipY_ = r.Bool("flipY", false);
    s.SetSortingLayer(r.String("sortingLayer", "Default"));
    s.SetOrder(r.Int("order", 0));
    // Without this key SetSize must not be called, because it would switch off the automatic size.
    if (r.Has("size")) {
        Vec2 size = r.ReadVec2("size");
        // The negated comparisons catch NaN and negatives; infinity passes them and needs the
        // isfinite checks. Zero is accepted.
        if (!(size.x >= 0.0f) || !(size.y >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
            r.Fail("size", "expected a width and height of 0 or more");
        s.SetSize(size);
    }
    s.pivot_ = r.ReadVec2("pivot", {0.5f, 0.5f});
}

}  // namespace engine
