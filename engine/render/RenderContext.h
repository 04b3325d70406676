#pragma once
// What a drawing pass gets: the SDL renderer set to the game's viewport, the sprite cache and a few
// helpers. All coordinates are viewport pixels (origin top left, y down).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Camera;
class SpriteCache;

// The draw calls of a frame, kept instead of issued: the window backend compares a frame with the
// last one shown and leaves the screen alone when nothing differs; benchmarks replay a frame with the
// bare renderer. Vertices have the layout of SDL_Vertex.
struct RecordedVertex {
    float x = 0, y = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
    bool operator==(const RecordedVertex&) const = default;
};
// An axis-aligned box of pixels, x0/y0 in, x1/y1 out; empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

struct DrawList {
    enum class Kind : uint8_t { Geometry, FilledRect, Clip };
    struct Op {
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr;  // Geometry: nullptr for flat colour
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        int rect[4] = {0, 0, 0, 0};        // Clip: x, y, w, h in viewport pixels
        float area[4] = {0, 0, 0, 0};      // FilledRect: x, y, w, h
        uint8_t color[4] = {0, 0, 0, 0};   // FilledRect
        bool ambient = false;              // drawn by a drawable of an ambient layer
        bool operator==(const Op&) const = default;
    };
    std::vector<Op> ops;
    std::vector<RecordedVertex> vertices;
    std::vector<int> indices;
    bool operator==(const DrawList&) const = default;
    void Clear() {
        ops.clear();
        vertices.clear();
        indices.clear();
    }
    // Issues every call to the renderer; with `bound`, no pixel outside it is touched (every clip is
    // cut to it).
    void Replay(SDL_Renderer* renderer, const PixelBox* bound = nullptr) const;
    // The pixels op `i` may touch, grown by `margin` (empty for a clip).
    PixelBox Reach(size_t i, int margin) const;
};

// Texture coordinates of the part of a texture to draw (0..1; u0 > u1 mirrors).
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// Where the image's top-left, top-right, bottom-right and bottom-left corners land, in this order.
using ScreenQuad = std::array<Vec2, 4>;

// The viewport in render-target pixels (x, y = its top-left corner).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class RenderContext {
  public:
    RenderContext(SDL_Renderer* renderer, PixelRect viewport, SpriteCache& sprites, const Camera* camera)
        : renderer_(renderer), viewport_(viewport), sprites_(&sprites), camera_(camera) {}

    SDL_Renderer* Renderer() const { return renderer_; }
    // The game's viewport inside the render target (drawing is already offset and clipped to it).
    const PixelRect& Viewport() const { return viewport_; }
    Vec2 ScreenSize() const { return {float(viewport_.w), float(viewport_.h)}; }
    SpriteCache& Sprites() const { return *sprites_; }
    // The camera the world is drawn with this frame; nullptr when the scene has none.
    const Camera* WorldCamera() const { return camera_; }
    // World point to viewport pixels through WorldCamera() (the point itself without a camera).
    Vec2 WorldToScreen(Vec2 world) const;

    // Raw triangles (vertex positions in viewport pixels); texture may be nullptr for flat colour.
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    // A textured quad, tinted (the texture's colour and alpha multiplied by `tint`).
    void DrawTexturedQuad(SDL_Texture* texture, const ScreenQuad& corners, Color tint, UvRect uv = {});
    // A sprite by asset path, rasterised for the quad's size. False when the sprite cannot be drawn
    // (the cache logs that once per path).
    bool DrawSprite(const std::string& path, const ScreenQuad& corners, Color tint, bool flipX = false,
                    bool flipY = false);
    // Axis-aligned: rect.x, rect.y = top-left corner.
    bool DrawSprite(const std::string& path, Rect screenRect, Color tint);
    // A flat rectangle, alpha blended (rect.x, rect.y = top-left corner).
    void DrawFilledRect(Rect screenRect, Color color);

    // Draw calls issued through this context (diagnostics).
    int DrawCalls() const { return drawCalls_; }
    // Limits drawing to a rectangle of the viewport (x, y = its top-left corner).
    void SetClip(int x, int y, int w, int h);
    // While set, draw calls go to the list instead of the renderer (textures are still made at once).
    void Defer(DrawList* into) { list_ = into; }

  private:
    DrawList* list_ = nullptr;
    SDL_Renderer* renderer_;
    PixelRect viewport_;
    SpriteCache* sprites_;
    const Camera* camera_;
    int drawCalls_ = 0;
};

// A quad's corner colour channel as the renderer wants it.
uint8_t ColorByte(float channel);

}  // namespace engine
