#pragma once
// The scrolling background layers of a city's background template: every layer's tiles, laid side by
// side, must always cover the view while its first tile is being recycled.
#include <string>

#include "engine/assets/Json.h"

namespace pellorin {

// Width of the play field's view in world units (the field keeps 9:16 at a height of 16).
inline constexpr float kPlayFieldViewWidth = 9.0f;

// Whether `count` tiles `width` wide cover a view `viewWidth` wide at every step of the scroll: a tile
// is recycled once its left edge is 0.1 beyond the view's right edge, so the others must reach past
// the left edge until then.
bool BGTilesCoverView(int count, float width, float viewWidth);

// Checks every object of the template at `relPath` that carries a "ScrollBG": its children with a
// "SpriteRenderer" (each with an explicit "size") are its tiles. Throws AssetError naming the
// template file and the layer's JSON path.
void CheckBackgroundTemplate(const engine::AssetRoot& assets, const std::string& relPath,
                             float viewWidth = kPlayFieldViewWidth);

}  // namespace pellorin
