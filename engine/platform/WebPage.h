#pragma once
// Opens a web page in the desktop's browser (SDL_OpenURL), one opener per world so that a test can
// see what would have been opened instead of starting a browser.
//
//   std::string problem;
//   if (!engine::WebPage::Of(world).Open("https://example.org/game", &problem)) log(problem);
#include <functional>
#include <string>

namespace engine {

class World;

class WebPage {
  public:
    // Returns true when the page was handed to the browser; otherwise `problem` says why.
    using Opener = std::function<bool(const std::string& url, std::string& problem)>;

    // The world's opener, created at first use (the desktop's browser).
    static WebPage& Of(World& world);

    bool Open(const std::string& url, std::string* problem = nullptr);
    // Replaces the browser (tests); an empty opener brings it back.
    void SetOpener(Opener opener) { opener_ = std::move(opener); }

  private:
    Opener opener_;
};

}  // namespace engine
