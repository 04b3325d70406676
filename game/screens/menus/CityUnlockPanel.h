#pragma once
// The pop-up that announces a new city after the last level of the one before it is passed: the
// city's picture and name, the seed it brings and its offline income factor. "前往" makes it the city
// in play (the main screen, the levels and the farm follow it); "稍后再去", a tap beside the card or
// the back key leave the player where they are (the city stays unlocked).
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Translation.h"
#include "game/ui/BasePanel.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class CityUnlockPanel : public BasePanel {
  public:
    static constexpr const char* kRewardFormat = N_("获得{0}×1");
    static constexpr const char* kIncomeFormat = N_("离线收益×{0}");

    engine::Ref<engine::UiImage> ImgCity;
    engine::Ref<engine::UiText> TxtCityName;
    engine::Ref<engine::UiText> TxtReward;
    engine::Ref<engine::UiText> TxtIncome;

    void InitPanel() override;
    // Shows the newest unlocked city unless SetCity chose another since.
    void Open() override;
    // The city announced (an index of the city list; others are refused with a log line).
    void SetCity(int32_t cityId);
    int32_t City() const { return cityId_; }

    void BtnGoOnClick();
    void BtnLaterOnClick();

  private:
    int32_t cityId_ = -1;
};

}  // namespace pellorin
