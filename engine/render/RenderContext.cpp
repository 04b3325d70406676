/*
 * Turns sprites, quads and flat rectangles into SDL calls in viewport pixels. A sprite's texture
 * is looked up by path and on-screen size, then drawn as a tinted quad through DrawGeometry, while
 * rectangles go straight to SDL. Both routes add to the draw call count.
 */
#include "engine/render/RenderContext.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

// Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 and so 128. Drawing code also
// treats a result of 0 for alpha as invisible.
uint8_t ColorByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return uint8_t(std::lround(channel * 255.0f));
}

Vec2 RenderContext::WorldToScreen(Vec2 world) const {
    return camera_ ? camera_->WorldToScreen(world, ScreenSize()) : world;
}

void RenderContext::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
    ++drawCalls_;
}

void RenderContext::DrawTexturedQuad(SDL_Texture* texture, const ScreenQuad& c, Color tint, UvRect uv) {
    SDL_Color col{ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b), ColorByte(tint.a)};
    if (col.a == 0) return;
    SDL_Vertex v[4] = {
        {{c[0].x, c[0].y}, col, {uv.u0, uv.v0}},
        {{c[1].x, c[1].y}, col, {uv.u1, uv.v0}},
        {{c[2].x, c[2].y}, col, {uv.u1, uv.v1}},
        {{c[3].x, c[3].y}, col, {uv.u0, uv.v1}},
    };
    // Two triangles sharing the diagonal from top left to bottom right.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, 4, kIndices, 6);
}

bool RenderContext::DrawSprite(const std::string& path, const ScreenQuad& c, Color tint, bool flipX,
                               bool flipY) {
    // Measured along the quad's edges, so a rotated sprite still asks for a texture of its true
    // size.
    float w = Vec2::Distance(c[0], c[1]);
    float h = Vec2::Distance(c[0], c[3]);
    // Nothing to see (a scale tween starting from 0): no texture for it either.
    if (!(w >= 0.01f) || !(h >= 0.01f)) return true;
    SDL_Texture* tex = sprites_->Texture(path, w, h);
    if (!tex) return false;
    UvRect uv;
    // Swapping texture coordinates mirrors the image while the corners stay where they are.
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    DrawTexturedQuad(tex, c, tint, uv);
    return true;
}

bool RenderContext::DrawSprite(const std::string& path, Rect r, Color tint) {
    ScreenQuad q{Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}};
    return DrawSprite(path, q, tint);
}

void RenderContext::DrawFilledRect(Rect r, Color color) {
    if (ColorByte(color.a) == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a));
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &fr);
    ++drawCalls_;
}

}  // namespace engine
