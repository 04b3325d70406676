#include "engine/render/Drawable.h"

namespace engine {

namespace {
uint64_t nextCreationIndex = 1;  // main thread only
}

Drawable::Drawable() : creationIndex_(nextCreationIndex++) {}

}  // namespace engine
