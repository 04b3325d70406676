// Template readers for the physics components.
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Lengths and masses a template may give a body: far beyond what a 9 × 16 play field uses and well
// inside what Box2D's assertions accept.
constexpr float kMaxLength = 100.0f;
// Also the upper limit for density, drag and angularDrag, so changing it moves those limits too.
constexpr float kMaxMass = 1000.0f;

// Reads a float, falling back to def when the key is absent. Both ends are allowed: 0 and max
// pass.
float NonNegative(const JsonReader& r, const std::string& key, float def, float max) {
    float v = r.Float(key, def);
    if (v < 0.0f) r.Fail(key, "must not be negative, found " + std::to_string(v));
    if (v > max) r.Fail(key, "must be at most " + std::to_string(max) + ", found " + std::to_string(v));
    return v;
}

// The comparison is negated so that a NaN coordinate fails as well. The message spells out the
// value of kMaxLength, so change both together.
Vec2 Within(const JsonReader& r, const std::string& key, Vec2 v) {
    if (!(std::fabs(v.x) <= kMaxLength && std::fabs(v.y) <= kMaxLength))
        r.Fail(key, "expected coordinates from -100 to 100");
    return v;
}

// Read as an int so the range is checked before narrowing: 65536 would otherwise wrap to 0, a mask
// that meets nothing.
uint16_t Bits(const JsonReader& r, const std::string& key, uint16_t def) {
    int v = r.Int(key, def);
    if (v < 0 || v > 0xFFFF) r.Fail(key, "expected a 16-bit mask 0..65535, found " + std::to_string(v));
    return uint16_t(v);
}

// Each default is the collider's current value, so a key missing from the template leaves that
// setting as it was.
void ReadColliderCommon(Collider2D& c, const JsonReader& r) {
    c.SetTrigger(r.Bool("isTrigger", c.IsTrigger()));
    c.SetOffset(Within(r, "offset", r.ReadVec2("offset", c.Offset())));
    c.SetDensity(NonNegative(r, "density", c.Density(), kMaxMass));
    c.SetFilter(Bits(r, "category", c.CategoryBits()), Bits(r, "mask", c.MaskBits()));
}

// Points keep their array order, which decides how the segments join up. The two notations may be
// mixed in one list; a missing key gives an empty list.
std::vector<Vec2> ReadPoints(const JsonReader& r, const std::string& key) {
    std::vector<Vec2> out;
    if (!r.Has(key)) return out;
    const Json& arr = r.Array(key);
    for (size_t i = 0; i < arr.size(); ++i) {
        const Json& p = arr[i];
        const std::string where = "point " + std::to_string(i);
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
            out.push_back(Within(r, key, {p[0].get<float>(), p[1].get<float>()}));
        } else if (p.is_object() && p.contains("x") && p.contains("y") && p["x"].is_number() &&
                   p["y"].is_number()) {
            out.push_back(Within(r, key, {p["x"].get<float>(), p["y"].get<float>()}));
        } else {
            r.Fail(key, where + ": expected [x, y] or {\"x\":…, \"y\":…}");
        }
    }
    return out;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>(
        "Rigidbody2D", [](Rigidbody2D& rb, const JsonReader& r, const TemplateContext&) {
            // The result is cast straight to BodyType2D, and PhysicsWorld indexes its body type
            // tables with that value, so the order of these names matters.
            rb.SetBodyType(BodyType2D(ReadEnum(r, "bodyType", {"Dynamic", "Kinematic", "Static"}, 0)));
            // Set only when given: without an override, ApplyMassData uses the mass Box2D computes
            // from the fixtures, or 1 if that is 0.
            if (r.Has("mass")) {
                float m = r.Float("mass");
                if (!(m > 0.0f && m <= kMaxMass))
                    r.Fail("mass", "must be greater than 0 and at most 1000, found " + std::to_string(m));
                rb.SetMass(m);
            }
            rb.SetGravityScale(r.Float("gravityScale", rb.GravityScale()));
            rb.SetDrag(NonNegative(r, "drag", rb.Drag(), kMaxMass));
            rb.SetAngularDrag(NonNegative(r, "angularDrag", rb.AngularDrag(), kMaxMass));
            rb.SetFreezeRotation(r.Bool("freezeRotation", rb.FreezeRotation()));
            rb.SetSimulated(r.Bool("simulated", rb.Simulated()));
            // No default here, because (0, 0) is a real centre and differs from leaving it to the
            // fixtures.
            if (r.Has("centreOfMass")) rb.SetCentreOfMass(Within(r, "centreOfMass", r.ReadVec2("centreOfMass")));
        });
    registry.Register<CircleCollider2D>("CircleCollider2D",
                                        [](CircleCollider2D& c, const JsonReader& r, const TemplateContext&) {
                                            ReadColliderCommon(c, r);
                                            // Zero is accepted, but FixtureBuilder::Circle makes
                                            // no fixture for it.
                                            c.SetRadius(NonNegative(r, "radius", c.Radius(), kMaxLength));
                                        });
    registry.Register<EdgeCollider2D>("EdgeCollider2D",
                                      [](EdgeCollider2D& c, const JsonReader& r, const TemplateContext&) {
                                          ReadColliderCommon(c, r);
                                          // FixtureBuilder::Segment makes a plain edge for radii
                                          // under 0.001 and a rounded shape from there up.
                                          c.SetEdgeRadius(NonNegative(r, "edgeRadius", c.EdgeRadius(), kMaxLength));
                                          c.SetPoints(ReadPoints(r, "points"));
                                      });
}

}  // namespace engine
