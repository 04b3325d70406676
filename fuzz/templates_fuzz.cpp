// Fuzz target: the object template loader. The input is one template file; it is checked as the game
// checks its templates before instantiating them (shape, component types and every component's
// fields, with every component type of the game registered), and as a city background's scrolling
// layers. Bad data must end in engine::AssetError; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/bootstrap/GameComponents.h"
#include "game/settings/BackgroundCheck.h"

using namespace pellorin;

namespace {

template <class F>
void Expect(const char* what, F&& check) {
    try {
        check();
    } catch (const engine::AssetError&) {
    } catch (const std::exception& e) {
        fuzz::Finding(std::string(what) + ": bad data escaped as " + typeid(e).name() + " (" + e.what() +
                      ") instead of an AssetError");
    }
}

const engine::ComponentRegistry& GameRegistry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetStderrEnabled(false), true);
    (void)quiet;
    static fuzz::ScratchAssets scratch;
    const engine::AssetRoot assets(scratch.Root());
    const std::string rel = scratch.WriteInput("template.json", data, size);

    // A new library each time: it caches what it parsed.
    engine::TemplateLibrary library(assets, &GameRegistry());
    Expect("template", [&] { library.Validate(rel); });
    Expect("background", [&] { CheckBackgroundTemplate(assets, rel); });
    return 0;
}
