/*
 * Makes the gesture and auto-player components known to the template registry, the second with a
 * reader for its fields.
 */
#include "game/weapons/WeaponComponents.h"

#include "engine/assets/Template.h"
#include "game/weapons/AutoPlayer.h"
#include "game/weapons/GameGestures.h"

namespace pellorin {

void RegisterWeaponComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameGestures>("GameGestures");
    registry.Register<AutoPlayer>(
        "AutoPlayer", [](AutoPlayer& a, const engine::JsonReader& r, const engine::TemplateContext&) {
            a.SetEnabled(r.Bool("enabled", false));
            float pause = r.Float("pauseSeconds", a.pauseSeconds);
            // Written as a negated >= so that NaN is refused too; pauseSeconds < 0 would let it
            // through.
            if (!(pause >= 0.0f)) r.Fail("pauseSeconds", "expected seconds, 0 or more");
            a.pauseSeconds = pause;
        });
}

}  // namespace pellorin
