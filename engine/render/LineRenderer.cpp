/*
 * Draws a line through a list of points as coloured triangles, with width and colour varying along
 * its length. Draw runs BuildMesh once for the line and, if a glow is set, once before it with
 * wider, fainter settings. BuildMesh takes the points in world space, gives each its fraction of
 * the total length, looks up width and colour at that fraction, and lays out caps, corners and
 * segment bodies. The mesh stays in world units until Draw maps its vertices to viewport pixels.
 * ReadFields fills the settings from template data and rejects values out of range.
 */
#include "engine/render/LineRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {
// A distance in world units; points no further apart than this count as one.
constexpr float kSamePoint = 1e-6f;
// Turns flatter than this (radians) are joined with a plain mitre even when corners are rounded.
constexpr float kFlatTurn = 0.05f;

// A quarter turn anticlockwise with y up, so it points to the left of the direction of travel.
Vec2 LeftNormal(Vec2 dir) {
    return {-dir.y, dir.x};
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 RotateRad(Vec2 v, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(size_t(std::max(0, count)));
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions_[size_t(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        log::Warning("LineRenderer on \"" + Owner().Name() + "\": position index " + std::to_string(index) +
                     " is outside 0.." + std::to_string(PositionCount() - 1));
        return;
    }
    positions_[size_t(index)] = position;
}

// An empty curve counts as width 1 throughout. Negative, NaN and infinite results become 0, so a
// bad curve gives a line without width rather than broken vertices.
float LineRenderer::WidthAt(float t) const {
    float w = widthCurve_.Empty() ? 1.0f : widthCurve_.Evaluate(Clamp01(t));
    w *= widthMultiplier_;
    return std::isfinite(w) && w > 0.0f ? w : 0.0f;
}

Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(startColor_, endColor_, Clamp01(t));
}

void LineRenderer::SetGlow(float widthFactor, float alpha) {
    glowWidth_ = std::max(0.0f, widthFactor);
    glowAlpha_ = Clamp01(alpha);
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions_.size());
    for (const Vec3& p : positions_) out.push_back(useWorldSpace_ ? p.XY() : Owner().TransformPoint(p.XY()));
    return out;
}

// Running distance divided by the total: points (0,0), (3,0), (3,1) give 0, 0.75 and 1. Width and
// colour therefore follow distance, not the number of points.
std::vector<float> LineRenderer::LengthFractions(const std::vector<Vec2>& points) const {
    std::vector<float> t(points.size(), 0.0f);
    if (points.size() < 2) return t;
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        total += Vec2::Distance(points[i - 1], points[i]);
        t[i] = total;
    }
    if (total <= kSamePoint) {
        // With no length to divide by, the fractions are spread evenly by index.
        for (size_t i = 0; i < points.size(); ++i) t[i] = float(i) / float(points.size() - 1);
        return t;
    }
    for (float& v : t) v /= total;
    t.back() = 1.0f;
    return t;
}

LineRenderer::Mesh LineRenderer::BuildMesh(float widthScale, float alphaScale) const {
    Mesh mesh;
    std::vector<Vec2> all = WorldPoints();
    std::vector<float> allT = LengthFractions(all);
    // Points that coincide with their predecessor add nothing to the shape.
    std::vector<Vec2> p;
    std::vector<float> t;
    for (size_t i = 0; i < all.size(); ++i) {
        // The comparison is with the last point kept, so a run of tiny steps still yields a point
        // once they add up. What remains has a usable direction between neighbours, and its
        // fraction is copied along so that p and t stay in step.
        if (!p.empty() && Vec2::Distance(p.back(), all[i]) <= kSamePoint) continue;
        p.push_back(all[i]);
        t.push_back(allT[i]);
    }
    const size_t n = p.size();
    if (n < 2) return mesh;

    std::vector<Vec2> dir(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) dir[k] = (p[k + 1] - p[k]).Normalized();

    auto add = [&](Vec2 pos, const Color& c) {
        mesh.vertices.push_back({pos, c});
        return int(mesh.vertices.size()) - 1;
    };
    auto tri = [&](int a, int b, int c) {
        mesh.indices.push_back(a);
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
    };
    // The left/right vertex pair where the segment before a point ends and the one after it starts.
    struct Pair {
        int left, right;
    };
    // in[i] is where segment i - 1 ends and out[i] where segment i starts. They are the same pair
    // except at a rounded corner, where the arc lies between them.
    std::vector<Pair> in(n), out(n);

    for (size_t i = 0; i < n; ++i) {
        const float hw = WidthAt(t[i]) * widthScale * 0.5f;
        Color c = ColorAt(t[i]);
        c.a *= alphaScale;
        if (i == 0 || i == n - 1) {
            const Vec2 nrm = LeftNormal(i == 0 ? dir[0] : dir[n - 2]);
            Pair pair{add(p[i] + nrm * hw, c), add(p[i] - nrm * hw, c)};
            in[i] = out[i] = pair;
            const int caps = capVertices_;
            if (caps > 0) {
                // Half a disc behind the first point / ahead of the last: from the left side round to
                // the right one at the start, from the right round to the left at the end.
                const int centre = add(p[i], c);
                Vec2 from = (i == 0 ? nrm : -nrm) * hw;
                int prev = i == 0 ? pair.left : pair.right;
                for (int j = 1; j <= caps + 1; ++j) {
                    // The half circle is cut into caps + 1 triangles, and the last one ends on the
                    // existing side vertex so that the cap joins the body without a gap. With caps
                    // = 1 and a line running right, the start cap's single new vertex is a quarter
                    // turn from the left side, straight behind the point.
                    int next = j == caps + 1
                                   ? (i == 0 ? pair.right : pair.left)
                                   : add(p[i] + RotateRad(from, kPi * float(j) / float(caps + 1)), c);
                    tri(centre, prev, next);
                    prev = next;
                }
            }
            continue;
        }
        const Vec2 n0 = LeftNormal(dir[i - 1]);
        const Vec2 n1 = LeftNormal(dir[i]);
        // The signed angle between the two segments, positive for a left turn.
        const float turn = std::atan2(Cross(dir[i - 1], dir[i]), Vec2::Dot(dir[i - 1], dir[i]));
        // Mitre direction and length, kept within twice the half width so hairpins stay bounded.
        Vec2 m = (n0 + n1).Normalized();
        // In a full reversal the two normals cancel out and leave no mitre direction, so the first
        // segment's normal stands in.
        if (m.SqrLength() == 0.0f) m = n0;
        // The dot product is the cosine of half the turn. A 90 degree turn gives about 0.71 and a
        // mitre of 1.41 half widths; at 120 degrees it reaches 0.5 and the limit of 2, where
        // sharper turns stay.
        const float denom = std::max(Vec2::Dot(m, n1), 0.5f);
        const float len = std::min(hw / denom, 2.0f * hw);
        if (cornerVertices_ == 0 || std::fabs(turn) < kFlatTurn) {
            Pair pair{add(p[i] + m * len, c), add(p[i] - m * len, c)};
            in[i] = out[i] = pair;
            continue;
        }
        // A rounded corner: the inner side meets at the mitre point, the outer side is an arc.
        const bool leftTurn = turn > 0.0f;
        const int inner = add(p[i] + (leftTurn ? m : -m) * len, c);
        // The outer side is the right one in a left turn and the left one in a right turn.
        // Rotating this offset by the signed turn carries it from the first segment's normal to
        // the second's, so the arc ends exactly where the next segment's edge begins. Two corner
        // vertices on a 90 degree turn make three steps of 30 degrees.
        const Vec2 start = (leftTurn ? -n0 : n0) * hw;
        const int arcStart = add(p[i] + start, c);
        int prev = arcStart;
        const int steps = cornerVertices_ + 1;
        int arcEnd = arcStart;
        for (int j = 1; j <= steps; ++j) {
            int next = add(p[i] + RotateRad(start, turn * float(j) / float(steps)), c);
            tri(inner, prev, next);
            prev = next;
            arcEnd = next;
        }
        // The inner vertex serves both segments; only the outer one moves from the arc's start to
        // its end. Left and right must be assigned by turn direction, or the segment bodies would
        // cross over themselves.
        if (leftTurn) {
            in[i] = {inner, arcStart};
            out[i] = {inner, arcEnd};
        } else {
            in[i] = {arcStart, inner};
            out[i] = {arcEnd, inner};
        }
    }
    // Each segment's body is two triangles, from the pair that leaves point k to the pair that
    // reaches point k + 1.
    for (size_t k = 0; k + 1 < n; ++k) {
        const Pair a = out[k], b = in[k + 1];
        tri(a.left, a.right, b.left);
        tri(a.right, b.right, b.left);
    }
    return mesh;
}

void LineRenderer::Draw(RenderContext& context, const Camera& camera) {
    if (positions_.size() < 2) return;
    const Vec2 screen = context.ScreenSize();
    std::vector<SDL_Vertex> verts;
    auto drawPass = [&](float widthScale, float alphaScale) {
        Mesh mesh = BuildMesh(widthScale, alphaScale);
        if (mesh.indices.empty()) return;
        verts.clear();
        verts.reserve(mesh.vertices.size());
        bool visible = false;
        for (const MeshVertex& v : mesh.vertices) {
            Vec2 s = camera.WorldToScreen(v.position, screen);
            SDL_Color col{ColorByte(v.color.r), ColorByte(v.color.g), ColorByte(v.color.b),
                          ColorByte(v.color.a)};
            visible = visible || col.a > 0;
            verts.push_back(SDL_Vertex{{s.x, s.y}, col, {0.0f, 0.0f}});
        }
        // Skips the draw call when every vertex's alpha has come out as 0.
        if (!visible) return;
        context.DrawGeometry(nullptr, verts.data(), int(verts.size()), mesh.indices.data(),
                             int(mesh.indices.size()));
    };
    // Flat-coloured geometry blends with the draw blend mode; the line is translucent towards its tail.
    SDL_SetRenderDrawBlendMode(context.Renderer(), SDL_BLENDMODE_BLEND);
    // The soft glow goes underneath the line itself.
    if (glowAlpha_ > 0.0f && glowWidth_ > 0.0f) drawPass(glowWidth_, glowAlpha_);
    drawPass(1.0f, 1.0f);
}

void LineRenderer::ReadFields(LineRenderer& l, const JsonReader& r, const TemplateContext&) {
    if (r.Has("positions")) {
        const Json& arr = r.Array("positions");
        std::vector<Vec3> pts;
        for (size_t i = 0; i < arr.size(); ++i) {
            const Json& e = arr[i];
            // The size is checked before the elements, and the loop stops at the first one that is
            // not a number, so the conversions below run only on two or three numbers.
            bool ok = e.is_array() && (e.size() == 2 || e.size() == 3);
            for (size_t k = 0; ok && k < e.size(); ++k) ok = e[k].is_number();
            if (!ok)
                throw AssetError(r.File(), r.PathOf("positions") + "/" + std::to_string(i),
                                 "expected a point [x, y] or [x, y, z]");
            pts.push_back({e[0].get<float>(), e[1].get<float>(), e.size() == 3 ? e[2].get<float>() : 0.0f});
        }
        l.SetPositions(std::move(pts));
    }
    l.useWorldSpace_ = r.Bool("useWorldSpace", true);
    if (r.Has("widthCurve")) l.widthCurve_ = AnimationCurve::Read(r, "widthCurve");
    float mult = r.Float("widthMultiplier", 1.0f);
    if (!(mult >= 0.0f) || !std::isfinite(mult)) r.Fail("widthMultiplier", "expected a number of 0 or more");
    l.widthMultiplier_ = mult;
    l.startColor_ = r.ReadColor("startColor", Color::White());
    // Without its own end colour the line keeps the start colour along its whole length.
    l.endColor_ = r.ReadColor("endColor", l.startColor_);
    float glowWidth = r.Float("glowWidth", l.glowWidth_);
    if (!(glowWidth >= 0.0f) || !std::isfinite(glowWidth))
        r.Fail("glowWidth", "expected a number of 0 or more");
    float glowAlpha = r.Float("glowAlpha", l.glowAlpha_);
    if (!(glowAlpha >= 0.0f && glowAlpha <= 1.0f)) r.Fail("glowAlpha", "expected a number from 0 to 1");
    l.SetGlow(glowWidth, glowAlpha);
    // A missing field falls back to the component's present value, which then passes through the
    // same range check.
    int caps = r.Int("capVertices", l.capVertices_);
    int corners = r.Int("cornerVertices", l.cornerVertices_);
    if (caps < 0 || caps > 16) r.Fail("capVertices", "expected 0 to 16");
    if (corners < 0 || corners > 16) r.Fail("cornerVertices", "expected 0 to 16");
    l.SetCapVertices(caps);
    l.SetCornerVertices(corners);
    l.SetSortingLayer(r.String("sortingLayer", "Default"));
    l.SetOrder(r.Int("order", 0));
}

void RegisterLineComponents(ComponentRegistry& registry) {
    registry.Register<LineRenderer>("LineRenderer", &LineRenderer::ReadFields);
}

}  // namespace engine
