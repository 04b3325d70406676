/*
 * Hands a URL to the world's replacement opener if one is set, otherwise to SDL, and turns a
 * refusal into a readable reason.
 */
#include "engine/platform/WebPage.h"

#include <SDL2/SDL.h>

#include "engine/core/ServiceRegistry.h"

namespace engine {

WebPage& WebPage::Of(World& world) {
    return ServiceRegistry::Of(world).Object<WebPage>();
}

bool WebPage::Open(const std::string& url, std::string* problem) {
    std::string why;
    bool opened = false;
    if (url.empty()) {
        why = "no page to open";
    } else if (opener_) {
        opened = opener_(url, why);
    } else if (SDL_OpenURL(url.c_str()) == 0) {
        opened = true;
    } else {
        why = std::string("the browser cannot be started: ") + SDL_GetError();
    }
    // A successful open leaves the caller's string untouched, so test the result.
    if (!opened && problem) *problem = why;
    return opened;
}

}  // namespace engine
