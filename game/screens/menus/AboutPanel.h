#pragma once
// The about pop-up, opened from the settings: the application's version; a tap anywhere closes it.
#include "game/ui/BasePanel.h"

namespace pellorin {

class AboutPanel : public BasePanel {
  public:
    static constexpr const char* kVersionFormat = "Version {0}";

    void InitPanel() override;
    void BtnBGOnClick();
};

}  // namespace pellorin
