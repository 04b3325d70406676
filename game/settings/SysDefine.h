#pragma once
// Constants of the whole game.

namespace pellorin {

struct SysDefine {
    // Physics step at time scale 1; the step follows the time scale.
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr const char* TAG_MAINCANVAS = "MainCanvas";
    // Panel mask colours: transparent, half-transparent, nearly opaque.
    static constexpr const char* UIMASK_RGBA_LUCENCY = "#00000000";
    static constexpr const char* UIMASK_RGBA_MIDDLELUCENCY = "#00000080";
    static constexpr const char* UIMASK_RGBA_LOWLUCENCY = "#000000C8";
};

}  // namespace pellorin
