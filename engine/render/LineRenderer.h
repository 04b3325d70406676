#pragma once
// A line through a list of points, drawn as one triangle mesh: its width follows a curve over the
// line's length (0 at the first point, 1 at the last), its colour runs from startColor to endColor,
// corners and ends are rounded with a few extra vertices, and a wider, fainter copy underneath gives
// it a glow.
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/render/Drawable.h"

namespace engine {

class JsonReader;
struct TemplateContext;

class LineRenderer : public Drawable {
  public:
    struct MeshVertex {
        Vec2 position;  // world units
        Color color;
    };
    struct Mesh {
        std::vector<MeshVertex> vertices;
        std::vector<int> indices;  // triangles
    };

    // Points in world space, or in the owner's local space when useWorldSpace is off.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    int PositionCount() const { return int(positions_.size()); }
    // Grows with points at the origin, or drops the last points.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    // Ignored (with a warning) for an index outside 0 … PositionCount() − 1.
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return positions_; }

    // Width in world units along the line, evaluated at the fraction of its length (an empty curve: 1).
    const AnimationCurve& WidthCurve() const { return widthCurve_; }
    void SetWidthCurve(AnimationCurve curve) { widthCurve_ = std::move(curve); }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m < 0.0f ? 0.0f : m; }
    // Width and colour at fraction t (0 first point … 1 last point) of the line's length.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // The material: colours at the first and the last point, blended in between.
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    // The glow pass: glowWidth × the line's width, its colour's alpha × glowAlpha (0 turns it off).
    float GlowWidth() const { return glowWidth_; }
    float GlowAlpha() const { return glowAlpha_; }
    void SetGlow(float widthFactor, float alpha);

    // Extra vertices that round each end and each corner (0: square ends, mitred corners).
    int CapVertices() const { return capVertices_; }
    int CornerVertices() const { return cornerVertices_; }
    void SetCapVertices(int n) { capVertices_ = n < 0 ? 0 : (n > 16 ? 16 : n); }
    void SetCornerVertices(int n) { cornerVertices_ = n < 0 ? 0 : (n > 16 ? 16 : n); }

    // The points in world space, and each one's fraction of the line's length (points that coincide
    // share a fraction; a line without length spreads them evenly).
    std::vector<Vec2> WorldPoints() const;
    std::vector<float> LengthFractions(const std::vector<Vec2>& points) const;

    // The triangles of the line in world units, with every width times widthScale and every alpha
    // times alphaScale (the glow pass uses both). Empty for fewer than two distinct points.
    Mesh BuildMesh(float widthScale = 1.0f, float alphaScale = 1.0f) const;

    void Draw(RenderContext& context, const Camera& camera) override;

    // Template fields: positions, useWorldSpace, widthCurve, widthMultiplier, startColor, endColor,
    // glowWidth, glowAlpha, capVertices, cornerVertices, sortingLayer, order.
    static void ReadFields(LineRenderer& l, const JsonReader& r, const TemplateContext& ctx);

  private:
    std::vector<Vec3> positions_;
    bool useWorldSpace_ = true;
    AnimationCurve widthCurve_;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    float glowWidth_ = 2.5f;
    float glowAlpha_ = 0.3f;
    int capVertices_ = 2;
    int cornerVertices_ = 2;
};

class ComponentRegistry;
// Registers "LineRenderer" for templates.
void RegisterLineComponents(ComponentRegistry& registry);

}  // namespace engine
