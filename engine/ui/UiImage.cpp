/*
 * Draws UI images as flat, simple, nine-sliced or partly filled rectangles, and reads their
 * template fields. DrawUi settles colour, rectangle and texture first, then takes one of three
 * geometry paths. Filled images get their outline from FillPolygon in a unit square with y up,
 * which is then scaled to the rectangle and drawn as a fan. Radial fills build that outline in
 * Sector, with RayExit finding where its edges meet the square.
 */
#include "engine/ui/UiImage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiGraphic::ReadGraphicFields(UiGraphic& g, const JsonReader& r) {
    g.color_ = r.ReadColor("color", g.color_);
    g.raycastTarget_ = r.Bool("raycastTarget", g.raycastTarget_);
}

// ---- fill geometry ----

namespace {
// Where a ray from c (inside or on the unit square) at `degrees` leaves the square.
Vec2 RayExit(Vec2 c, float degrees) {
    float rad = degrees * kDeg2Rad;
    Vec2 d{std::cos(rad), std::sin(rad)};
    // Takes the nearest side ahead of the ray: from the centre at 0 degrees, the right side is 0.5
    // away, giving (1, 0.5).
    float t = 1e9f;
    // The small threshold matters for rays along a side. At 90 degrees the cosine is not exactly
    // zero, and from a corner that tiny slope could otherwise end the ray at its start.
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * std::max(t, 0.0f);
    return {Clamp01(p.x), Clamp01(p.y)};
}

// The part of the unit square swept by a ray from c turning from `start` through `sweep` degrees
// (positive: counter-clockwise), as a fan from c.
std::vector<Vec2> Sector(Vec2 c, float start, float sweep) {
    std::vector<Vec2> poly{c, RayExit(c, start)};
    float total = std::fabs(sweep);
    float dir = sweep >= 0 ? 1.0f : -1.0f;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 d = k - c;
        // A corner that coincides with the centre has no direction, and the fan already starts
        // there.
        if (d.SqrLength() < 1e-10f) continue;
        float ang = std::atan2(d.y, d.x) * kRad2Deg;
        // Turns the corner's angle into degrees travelled from the start in the sweep's direction.
        // Adding 720 keeps the value positive for the angles used here, as fmod keeps the sign of
        // its input.
        float rel = std::fmod((ang - start) * dir + 720.0f, 360.0f);
        // Corners on the first or last ray are left out because RayExit supplies those points. A
        // quarter turn clockwise from the bottom passes (0, 0) at 45 degrees, so the outline is
        // centre, (0.5, 0), (0, 0), (0, 0.5).
        if (rel > 1e-4f && rel < total - 1e-4f) corners.emplace_back(rel, k);
    }
    // The fan needs its points in the order the ray meets them, not in the order the corners are
    // listed.
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [rel, k] : corners) poly.push_back(k);
    if (total >= 360.0f - 1e-4f)
        poly.push_back(poly[1]);  // closes the ring
    else
        poly.push_back(RayExit(c, start + sweep));
    return poly;
}
}  // namespace

std::vector<Vec2> FillPolygon(UiImage::FillMethod method, int origin, bool clockwise, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0.0f) return {};
    using M = UiImage::FillMethod;
    switch (method) {
        case M::Horizontal: {
            // With amount 0.25, origin 1 covers 0.75 to 1 and any other origin covers 0 to 0.25.
            float x0 = origin == 1 ? 1.0f - amount : 0.0f, x1 = origin == 1 ? 1.0f : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case M::Vertical: {
            float y0 = origin == 1 ? 1.0f - amount : 0.0f, y1 = origin == 1 ? 1.0f : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case M::Radial90: {
            // Centre at the origin corner; the sweep covers the quarter facing into the square.
            static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
            // SetFillOrigin does not check its argument, so the index is wrapped into the tables:
            // 5 becomes 1 and -1 becomes 3.
            int o = ((origin % 4) + 4) % 4;
            // Starts on one side of the quarter and turns towards the other. For the bottom-left
            // corner, clockwise starts at 90 degrees (up) and ends at 0 (right) when full.
            float start = kInward[o] + (clockwise ? 45.0f : -45.0f);
            return Sector(kCorner[o], start, (clockwise ? -90.0f : 90.0f) * amount);
        }
        case M::Radial180: {
            static const Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            int o = ((origin % 4) + 4) % 4;
            // The same scheme across a half turn: from the bottom edge, clockwise starts at 180
            // degrees, so amount 0.5 covers the left half.
            float start = kInward[o] + (clockwise ? 90.0f : -90.0f);
            return Sector(kEdge[o], start, (clockwise ? -180.0f : 180.0f) * amount);
        }
        case M::Radial360: {
            // Starts from the centre towards the origin edge: Bottom, Right, Top, Left.
            static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            int o = ((origin % 4) + 4) % 4;
            return Sector({0.5f, 0.5f}, kStart[o], (clockwise ? -360.0f : 360.0f) * amount);
        }
    }
    return {};
}

float PolygonArea(const std::vector<Vec2>& p) {
    float sum = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    // The sum's sign depends on the winding, which differs between clockwise and counter-clockwise
    // fills, so it is dropped. An empty polygon gives 0.
    return std::fabs(sum) * 0.5f;
}

// ---- UiImage ----

std::optional<Vec2> UiImage::NaturalSize() const {
    if (sprite_.empty()) return std::nullopt;
    World& world = GetWorld();
    std::filesystem::path file;
    // The template library is the fallback, so sizes can be found in a world that has no render
    // system.
    if (auto* rs = world.GetSubsystem<RenderSystem>())
        file = rs->Sprites().Assets().Resolve(sprite_);
    else if (auto* lib = world.GetSubsystem<TemplateLibrary>())
        file = lib->Assets().Resolve(sprite_);
    else
        return std::nullopt;
    return CachedImageNaturalSize(file);
}

void UiImage::SetNativeSize() {
    auto size = NaturalSize();
    RectTransform* rt = Rect();
    if (!size || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size->x);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, size->y);
}

namespace {
SDL_Vertex Vertex(Vec2 px, SDL_Color col, float u, float v) {
    return SDL_Vertex{{px.x, px.y}, col, {u, v}};
}
}  // namespace

void UiImage::DrawUi(UiDrawArgs& args) {
    const UiNode& n = args.node;
    Color color = DrawColor();
    color.a *= n.alpha;
    // Tested after rounding to a byte, so an image too faint to show skips the texture lookup as
    // well.
    if (ColorByte(color.a) == 0) return;
    SDL_Color col{ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    const Affine2& m = n.toViewport;
    Vec2 lo = n.rectMin, size = n.rectSize;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    float sx = m.ScaleX(), sy = m.ScaleY();

    SDL_Texture* tex = nullptr;
    std::optional<Vec2> natural;
    if (!sprite_.empty()) {
        SpriteCache& sprites = args.context.Sprites();
        SpriteAsset* asset = sprites.Get(sprite_);
        if (!asset) return;  // the cache has logged it
        natural = asset->NaturalSize();
        if (preserveAspect_ && type_ != Type::Sliced && natural->x > 0 && natural->y > 0) {
            // Shrink to the sprite's aspect, centred in the rectangle.
            float aspect = natural->x / natural->y;
            // A 200 by 100 sprite in a 300 by 300 rectangle becomes 300 by 150, and the line below
            // moves its origin up by 75.
            Vec2 fit =
                size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
            lo = lo + (size - fit) * 0.5f;
            size = fit;
        }
        // A sliced sprite is requested at its natural size because its borders are not stretched
        // with the rectangle; other types use the drawn size. At scale 2, a sprite 100 wide in a
        // rectangle 300 wide asks for 200 sliced or 600 simple.
        float wantW = type_ == Type::Sliced ? natural->x * sx : size.x * sx;
        float wantH = type_ == Type::Sliced ? natural->y * sy : size.y * sy;
        if (!(wantW >= 0.01f) || !(wantH >= 0.01f)) return;
        tex = sprites.Texture(sprite_, wantW, wantH);
        if (!tex) return;
    }

    auto px = [&](float x, float y) { return m.Apply({x, y}); };
    if (type_ == Type::Sliced && natural && !border_.Empty() && natural->x > 0 && natural->y > 0) {
        // Borders keep their size (scaled down together when the rectangle is smaller than both).
        float l = border_.left, r = border_.right, b = border_.bottom, t = border_.top;
        if (l + r > size.x && l + r > 0) {
            // Borders of 40 and 40 in a width of 60 are scaled by 0.75 to 30 each, leaving no
            // middle column instead of overlapping.
            float k = size.x / (l + r);
            l *= k;
            r *= k;
        }
        if (b + t > size.y && b + t > 0) {
            float k = size.y / (b + t);
            b *= k;
            t *= k;
        }
        float xs[4] = {lo.x, lo.x + l, lo.x + size.x - r, lo.x + size.x};
        float ys[4] = {lo.y + size.y, lo.y + size.y - t, lo.y + b, lo.y};  // top to bottom
        // Texture positions use the unscaled borders, so a shrunken border squeezes its artwork
        // rather than cropping it.
        float us[4] = {0.0f, border_.left / natural->x, 1.0f - border_.right / natural->x, 1.0f};
        float vs[4] = {0.0f, border_.top / natural->y, 1.0f - border_.bottom / natural->y, 1.0f};
        SDL_Vertex v[16];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) v[j * 4 + i] = Vertex(px(xs[i], ys[j]), col, us[i], vs[j]);
        // Room for nine cells of two triangles, 9 * 6 indices; leaving out the centre uses 48.
        int idx[54];
        int count = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter_) continue;
                int a = j * 4 + i;
                // Vertices lie in rows of four, so a + 4 is the point below a. The centre cell has
                // a = 5 and uses 5, 6, 10 and 5, 10, 9.
                int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
                for (int q : quad) idx[count++] = q;
            }
        args.context.DrawGeometry(tex, v, 16, idx, count);
        return;
    }

    if (type_ == Type::Filled) {
        std::vector<Vec2> poly = FillPolygon(fillMethod_, fillOrigin_, fillClockwise_, fillAmount_);
        if (poly.size() < 3) return;
        std::vector<SDL_Vertex> v;
        v.reserve(poly.size());
        for (Vec2 p : poly)
            v.push_back(Vertex(px(lo.x + p.x * size.x, lo.y + p.y * size.y), col, p.x, 1.0f - p.y));
        std::vector<int> idx;
        // Each triangle shares point 0, the sector's centre in radial fills. Four points give 0,
        // 1, 2 and 0, 2, 3.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            idx.push_back(0);
            idx.push_back(int(i));
            idx.push_back(int(i + 1));
        }
        args.context.DrawGeometry(tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }

    // Corners run from top left to top right, bottom right and bottom left. With no sprite the
    // texture is null, which leaves a plain coloured rectangle.
    ScreenQuad q{px(lo.x, lo.y + size.y), px(lo.x + size.x, lo.y + size.y), px(lo.x + size.x, lo.y),
                 px(lo.x, lo.y)};
    args.context.DrawTexturedQuad(tex, q, color);
}

void UiImage::ReadFields(UiImage& img, const JsonReader& r, const TemplateContext& ctx) {
    ReadGraphicFields(img, r);
    img.sprite_ = r.FileRef("sprite", ctx.assets, "");
    img.type_ = Type(ReadEnum(r, "imageType", {"Simple", "Sliced", "Filled"}, int(img.type_)));
    img.fillMethod_ =
        FillMethod(ReadEnum(r, "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                            int(img.fillMethod_)));
    int origin = r.Int("fillOrigin", img.fillOrigin_);
    // Depends on the fill method, which must therefore be read first: straight fills have two
    // origins, radial ones four.
    int maxOrigin =
        (img.fillMethod_ == FillMethod::Horizontal || img.fillMethod_ == FillMethod::Vertical) ? 1 : 3;
    if (origin < 0 || origin > maxOrigin)
        r.Fail("fillOrigin", "expected 0 to " + std::to_string(maxOrigin) + " for this fill method");
    img.fillOrigin_ = origin;
    img.fillClockwise_ = r.Bool("fillClockwise", img.fillClockwise_);
    float amount = r.Float("fillAmount", img.fillAmount_);
    if (!(amount >= 0.0f && amount <= 1.0f)) r.Fail("fillAmount", "expected a number from 0 to 1");
    img.fillAmount_ = amount;
    img.preserveAspect_ = r.Bool("preserveAspect", img.preserveAspect_);
    img.fillCenter_ = r.Bool("fillCenter", img.fillCenter_);
    if (r.Has("border")) {
        const Json& b = r.Array("border");
        if (b.size() != 4) r.Fail("border", "expected [left, bottom, right, top]");
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!b[i].is_number() || !(b[i].get<float>() >= 0.0f))
                r.Fail("border", "expected four numbers of 0 or more");
            v[i] = b[i].get<float>();
        }
        img.border_ = SliceBorder{v[0], v[1], v[2], v[3]};
    }
    // Checked last, when both type and border are known. A border of four zeros counts as empty
    // and fails as well.
    if (img.type_ == Type::Sliced && img.border_.Empty())
        r.Fail("border", "a sliced image needs its borders [left, bottom, right, top]");
}

}  // namespace engine
