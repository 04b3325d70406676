/*
 * Draws sprites, triangles and filled rectangles either straight to an SDL renderer or into a
 * DrawList for later. The choice rests on list_: when it is set, a call appends an op, and Replay
 * later issues the ops to SDL in recorded order. Sprites narrow down to one path, from DrawSprite
 * through DrawTexturedQuad to DrawGeometry. Clip changes are ops too, so their place among the
 * draws matters. Reach and the PixelBox operations work out which pixels an op can touch, and
 * Replay can be confined to such a box.
 */
#include "engine/render/RenderContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Camera.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

// Clamps to 0 … 1 and rounds to the nearest byte: 0.5 gives 127.5, which becomes 128.
uint8_t ColorByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return uint8_t(std::lround(channel * 255.0f));
}

// Without a camera the point passes through unchanged, so it is then taken as screen pixels
// already.
Vec2 RenderContext::WorldToScreen(Vec2 world) const {
    return camera_ ? camera_->WorldToScreen(world, ScreenSize()) : world;
}

// DrawGeometry and Replay cast between the two vertex types with reinterpret_cast, so a differing
// size or offset would scramble colours and texture coordinates.
static_assert(sizeof(RecordedVertex) == sizeof(SDL_Vertex) &&
                  offsetof(RecordedVertex, r) == offsetof(SDL_Vertex, color) &&
                  offsetof(RecordedVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "RecordedVertex must have SDL_Vertex's layout");

PixelBox PixelBox::Union(const PixelBox& o) const {
    // An empty box must not take part in the min and max, or its coordinates would stretch the
    // result.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    // Boxes that do not overlap give crossed edges: x spans 0 … 10 and 20 … 30 yield x0 = 20, x1 =
    // 10. Results that count as empty are returned as a default box.
    PixelBox b{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return b.Empty() ? PixelBox{} : b;
}

// The pixel box op i may touch, rounded outwards and then widened by margin. A rectangle from x =
// 10.2, 5 wide, with margin 1 gives x0 = 10 - 1 = 9 and x1 = 16 + 1 = 17. A clip op paints nothing
// itself, and clips set by earlier ops are not taken into account.
PixelBox DrawList::Reach(size_t i, int margin) const {
    const Op& op = ops[i];
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    switch (op.kind) {
        case Kind::Clip:
            return {};
        case Kind::FilledRect:
            x0 = op.area[0], y0 = op.area[1], x1 = op.area[0] + op.area[2], y1 = op.area[1] + op.area[3];
            break;
        case Kind::Geometry: {
            if (op.vertexCount <= 0) return {};
            const RecordedVertex* v = vertices.data() + op.firstVertex;
            x0 = x1 = v[0].x, y0 = y1 = v[0].y;
            for (int k = 1; k < op.vertexCount; ++k) {
                x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
                y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
            }
            break;
        }
    }
    // Far outside any screen (or not a number): everything.
    constexpr float kFar = 1e6f;
    // Tested before the casts below, because converting a float that does not fit an int is
    // undefined.
    if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar)) return {-int(kFar), -int(kFar), int(kFar), int(kFar)};
    return {int(std::floor(x0)) - margin, int(std::floor(y0)) - margin, int(std::ceil(x1)) + margin,
            int(std::ceil(y1)) + margin};
}

void DrawList::Replay(SDL_Renderer* renderer, const PixelBox* bound) const {
    // Set before the loop so that draws ahead of the first recorded clip also stay inside the
    // bound.
    if (bound) {
        SDL_Rect r{bound->x0, bound->y0, bound->x1 - bound->x0, bound->y1 - bound->y0};
        SDL_RenderSetClipRect(renderer, &r);
    }
    for (const Op& op : ops) {
        switch (op.kind) {
            case Kind::Geometry:
                SDL_RenderGeometry(renderer, op.texture,
                                   reinterpret_cast<const SDL_Vertex*>(vertices.data() + op.firstVertex),
                                   op.vertexCount, op.indexCount ? indices.data() + op.firstIndex : nullptr,
                                   op.indexCount);
                break;
            case Kind::FilledRect: {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, op.color[0], op.color[1], op.color[2], op.color[3]);
                SDL_FRect fr{op.area[0], op.area[1], op.area[2], op.area[3]};
                SDL_RenderFillRectF(renderer, &fr);
                break;
            }
            case Kind::Clip: {
                SDL_Rect r{op.rect[0], op.rect[1], op.rect[2], op.rect[3]};
                // Setting a clip replaces the previous one in SDL, so each recorded clip has to be
                // cut to the bound again.
                if (bound) {
                    const PixelBox cut =
                        PixelBox{r.x, r.y, r.x + r.w, r.y + r.h}.Intersect(*bound);
                    // An empty clip rectangle would mean none at all to SDL: a pixel off the target.
                    r = cut.Empty() ? SDL_Rect{-1, -1, 1, 1} : SDL_Rect{cut.x0, cut.y0, cut.x1 - cut.x0, cut.y1 - cut.y0};
                }
                SDL_RenderSetClipRect(renderer, &r);
                break;
            }
        }
    }
}

void RenderContext::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    // Counted when drawn or recorded; Replay does not count again.
    ++drawCalls_;
    if (!list_) {
        SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    DrawList::Op op;
    op.texture = texture;
    // Offsets rather than pointers, since the vectors may reallocate as they grow. The indices
    // stay relative to the op's own first vertex: a second quad gets firstVertex 4 and firstIndex
    // 6 but still uses indices 0 … 3. The vertices are copied, so the caller's array may be a
    // local one; the texture is kept as a bare pointer and must outlive the replay.
    op.firstVertex = int(list_->vertices.size());
    op.vertexCount = vertexCount;
    op.firstIndex = int(list_->indices.size());
    op.indexCount = indices ? indexCount : 0;
    const auto* v = reinterpret_cast<const RecordedVertex*>(vertices);
    list_->vertices.insert(list_->vertices.end(), v, v + vertexCount);
    if (indices) list_->indices.insert(list_->indices.end(), indices, indices + indexCount);
    list_->ops.push_back(op);
}

void RenderContext::SetClip(int x, int y, int w, int h) {
    if (!list_) {
        SDL_Rect r{x, y, w, h};
        SDL_RenderSetClipRect(renderer_, &r);
        return;
    }
    DrawList::Op op;
    op.kind = DrawList::Kind::Clip;
    op.rect[0] = x, op.rect[1] = y, op.rect[2] = w, op.rect[3] = h;
    list_->ops.push_back(op);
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
    // Two triangles sharing the diagonal from corner 0 to corner 2; the corners run around the
    // quad in order.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, 4, kIndices, 6);
}

bool RenderContext::DrawSprite(const std::string& path, const ScreenQuad& c, Color tint, bool flipX,
                               bool flipY) {
    float w = Vec2::Distance(c[0], c[1]);
    float h = Vec2::Distance(c[0], c[3]);
    // Nothing to see (a scale tween starting from 0): no texture for it either.
    if (!(w >= 0.01f) || !(h >= 0.01f)) return true;
    // The quad's side lengths in pixels go along with the path. False is returned only when no
    // texture comes back.
    SDL_Texture* tex = sprites_->Texture(path, w, h);
    if (!tex) return false;
    UvRect uv;
    // Mirroring swaps texture coordinates and leaves the corners where they are.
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
    ++drawCalls_;
    DrawList::Op op;
    op.kind = DrawList::Kind::FilledRect;
    op.area[0] = r.x, op.area[1] = r.y, op.area[2] = r.w, op.area[3] = r.h;
    op.color[0] = ColorByte(color.r), op.color[1] = ColorByte(color.g), op.color[2] = ColorByte(color.b),
    op.color[3] = ColorByte(color.a);
    if (list_) {
        list_->ops.push_back(op);
        return;
    }
    // A one-op list gives the immediate route the same blend mode and colour setup as a replayed
    // one. No bound is passed, so the renderer's current clip stays in force.
    DrawList one;
    one.ops.push_back(op);
    one.Replay(renderer_);
}

}  // namespace engine
