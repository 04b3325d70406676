#include "engine/platform/AppInfo.h"

namespace engine {

std::string AppInfo::Version() {
    // Defined for the engine library from the project version in CMakeLists.txt.
    return PELLORIN_VERSION;
}

}  // namespace engine
