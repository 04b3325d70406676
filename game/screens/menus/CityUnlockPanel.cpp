/*
 * Fills the city pop-up from the city list and acts on the player's answer. cityId_ ties the steps
 * together: at -1 nothing is chosen and Open takes the profile's unlocked city, while a valid
 * SetCity call made before Open stands. Both answers put it back to -1, so the next opening
 * chooses afresh. Only the go button changes the city in play.
 */
#include "game/screens/menus/CityUnlockPanel.h"

#include "engine/ui/Translation.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/Debugger.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/AudioMgr.h"
#include "game/ui/UIManager.h"

namespace pellorin {

void CityUnlockPanel::InitPanel() {
    ImgCity = GetChildComponentByName<engine::UiImage>("ImgCity");
    TxtCityName = GetChildComponentByName<engine::UiText>("TxtCityName");
    TxtReward = GetChildComponentByName<engine::UiText>("TxtReward");
    TxtIncome = GetChildComponentByName<engine::UiText>("TxtIncome");
    AddButtonEvent("BtnGo", [this] { BtnGoOnClick(); });
    AddButtonEvent("BtnLater", [this] { BtnLaterOnClick(); });
    AddButtonEvent("BtnBG", [this] { BtnLaterOnClick(); });
}

void CityUnlockPanel::Open() {
    BasePanel::Open();
    if (cityId_ < 0) SetCity(GameServices::Of(GetWorld(), "the city pop-up").Profile().UnlockedCity());
    if (AudioMgr* audio = screens::Audio(GetWorld())) audio->PlayUnlock();
}

void CityUnlockPanel::SetCity(int32_t cityId) {
    GameServices& gm = GameServices::Of(GetWorld(), "the city pop-up");
    const auto& cities = gm.GetCitySetting().cities;
    // The sign is tested before the cast, because a negative id turned into size_t would become a
    // huge index. A refused id leaves cityId_ and the card as they were.
    if (cityId < 0 || size_t(cityId) >= cities.size()) {
        Debugger::LogError("CityUnlockPanel: city " + std::to_string(cityId) + " is not in the city list");
        return;
    }
    cityId_ = cityId;
    const CityData& city = cities[size_t(cityId)];
    if (ImgCity) screens::SetPicture(ImgCity.Get(), city.UIImage);
    if (TxtCityName) TxtCityName->SetText(city.name);
    // A seedId outside the seed list, such as -1, leaves the reward line empty.
    const auto& seeds = gm.GetGoldStoreSetting().animalSeed;
    if (TxtReward)
        TxtReward->SetText(city.seedId >= 0 && size_t(city.seedId) < seeds.size()
                               ? screens::FormatText(engine::Tr(kRewardFormat),
                                                     {engine::Tr(seeds[size_t(city.seedId)].name)})
                               : std::string());
    if (TxtIncome)
        TxtIncome->SetText(
            screens::FormatText(engine::Tr(kIncomeFormat), {std::to_string(city.offlineMultiplier + 1)}));
}

void CityUnlockPanel::BtnGoOnClick() {
    screens::PlayClick(GetWorld());
    // The id is copied out before the reset, since the switch below still needs it after the panel
    // has closed.
    const int32_t city = cityId_;
    cityId_ = -1;
    screens::Ui(GetWorld()).ClosePanel<CityUnlockPanel>();
    UserData& user = GameServices::Of(GetWorld(), "the city pop-up").Profile();
    if (city >= 0 && city != user.CurCityId()) {
        user.SwitchCity(city);
        screens::TrackClick("City Go " + std::to_string(city + 1));
    }
}

void CityUnlockPanel::BtnLaterOnClick() {
    screens::PlayClose(GetWorld());
    cityId_ = -1;
    screens::Ui(GetWorld()).ClosePanel<CityUnlockPanel>();
}

}  // namespace pellorin
