#pragma once
// Two small pieces the menu templates use: a grid that places the tiles a screen creates at run time,
// and a burst of sparkles played on the UI when something is upgraded.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace pellorin {

// Places its active children in rows of `columns` cells, left to right and top to bottom, the grid
// centred in its own rectangle horizontally and hanging from its top edge. Children keep their size.
class TileGrid : public engine::Component {
  public:
    int columns = 3;
    engine::Vec2 cellSize{240.0f, 240.0f};
    engine::Vec2 spacing{20.0f, 20.0f};

    // Places the children now (also done every frame, so tiles added later find their cell).
    void Arrange();
    void Update() override { Arrange(); }
};

// A burst of the child images: each flies out from the centre in its own direction, grows and fades.
// Nothing shows until Play; Play again restarts it from the beginning.
class UiBurst : public engine::Component {
  public:
    float radius = 260.0f;
    float duration = 0.8f;

    void Play();
    // Ends a running burst and hides its sparkles.
    void Stop();
    bool IsPlaying() const;

    void Awake() override;

  private:
    std::vector<engine::Tween> tweens_;
};

// Stops and replays every burst on `effect` and below it (an effect may be built from several).
void ReplayBursts(engine::SceneObject* effect);

}  // namespace pellorin
