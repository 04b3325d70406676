#pragma once
// Base of every component the render system draws in the world (sprites, lines, particles): a place
// in the sort order and a Draw call.
#include <cstdint>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class Camera;
class RenderContext;

class Drawable : public Component {
  public:
    Drawable();

    // Name of the sorting layer (the render system holds the order of the names).
    const std::string& SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string name) {
        sortingLayer_ = std::move(name);
        layerStamp_ = 0;
    }
    // Order inside the layer; higher draws later (on top).
    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    // Ties in layer and order are broken by this: earlier-created drawables draw first.
    uint64_t CreationIndex() const { return creationIndex_; }

    // Draws in viewport pixels; `camera` maps the world to them.
    virtual void Draw(RenderContext& context, const Camera& camera) = 0;

  private:
    friend class RenderSystem;
    std::string sortingLayer_ = "Default";
    int order_ = 0;
    uint64_t creationIndex_;
    // The render system's resolved layer index, valid while layerStamp_ matches its layer list.
    int layerIndex_ = 0;
    uint64_t layerStamp_ = 0;
};

}  // namespace engine
