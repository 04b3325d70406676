#pragma once
// What the phone's runtime tells an app about itself; on this desktop build it comes from the build.
#include <string>

namespace engine {

class AppInfo {
  public:
    // The application's version string, "major.minor.patch" (the project version of the build).
    static std::string Version();
};

}  // namespace engine
