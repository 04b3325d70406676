#pragma once
// The shop page: empty for now, with the gold counter; its background leads back to the main screen.
#include "game/ui/BasePanel.h"

namespace pellorin {

class ShopPanel : public BasePanel {
  public:
    static constexpr const char* panelName = "ShopPanel";

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void RefreshPanel() override {}
    void BtnBGOnClick();
};

}  // namespace pellorin
