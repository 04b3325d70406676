/*
 * Makes sprite renderers and cameras available to templates by registering each type name together
 * with the function that reads its fields.
 */
#include "engine/render/RenderComponents.h"

#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
void ReadCamera(Camera& c, const JsonReader& r, const TemplateContext&) {
    // Without this key the camera keeps its current size; the negated comparison also rejects NaN.
    if (r.Has("orthographicSize")) {
        float size = r.Float("orthographicSize");
        if (!(size > 0.0f) || !std::isfinite(size)) r.Fail("orthographicSize", "expected a number above 0");
        c.SetOrthographicSize(size);
    }
    c.SetBackgroundColor(r.ReadColor("backgroundColor", c.BackgroundColor()));
}
}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>("SpriteRenderer", &SpriteRenderer::ReadFields);
    registry.Register<Camera>("Camera", &ReadCamera);
}

}  // namespace engine
