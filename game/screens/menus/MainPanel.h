#pragma once
// The hub between levels: the current and next level, the truck's capacity and picture, the equipped
// weapon, the start button and the menu buttons (farm, truck, weapon, settings, check-in, the map of
// the farms, the album, with its badge while something new is in it), the radio icon of the random reward events and the gold counter beside it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace pellorin {

class DialogBox;
class GameEvent;
class TimerObj;

class MainPanel : public BasePanel {
  public:
    static constexpr const char* kNoWeaponFormat = N_("第{0}关解锁");
    // The radio tapped without an offer: when the next one comes, or that one will.
    static constexpr const char* kNoOfferFormat = N_("暂时没有广播\n约{0}后再来");
    static constexpr const char* kNoOfferLater = N_("暂时没有广播\n稍后再来看看");
    static constexpr const char* kMinutesFormat = N_("{0}分钟");
    static constexpr const char* kSecondsFormat = N_("{0}秒");
    // The caption of the start button breathes a little, and stays readable at every moment.
    static constexpr float kStartPulseScale = 1.06f;
    static constexpr float kStartPulseSeconds = 0.8f;
    static constexpr float kRefreshSeconds = 1.0f;

    engine::Ref<engine::UiText> TxtCarHp;
    engine::Ref<engine::UiText> TxtCurLevel;
    engine::Ref<engine::UiText> TxtTargetLevel;
    engine::Ref<engine::UiText> TxtStart;
    engine::Ref<engine::UiText> TxtWeaponLock;
    engine::Ref<engine::UiImage> ImgWeapon;
    engine::Ref<engine::UiImage> ImgRadio;
    engine::Ref<engine::UiImage> ImgNew;
    // The album's badge: something newly met in it.
    engine::Ref<engine::SceneObject> ImgAlbumNew;
    engine::Ref<engine::UiImage> ImgTruck;
    engine::Ref<DialogBox> DialogBoxMap;
    engine::Ref<DialogBox> DialogBoxCollection;
    engine::Ref<engine::Button> BtnAd;
    engine::Ref<engine::SceneObject> UpgradeTruck;
    engine::Ref<engine::RectTransform> BtnGroup;
    engine::Ref<engine::SceneObject> GuiderWeapon;
    // Anchored Y of the button group when shown (a template value); 0 is the hidden place.
    float BtnGroupY = 600.0f;
    // The event on offer; cleared by its over notification, so it never outlives the event.
    GameEvent* curEvent = nullptr;
    // The check-in screen opens by itself at most once per run.
    bool hasShowCheckIn = false;
    engine::Tween ImgRadioTween;

    void InitPanel() override;
    void Open() override;
    void Close() override;
    void OnDestroy() override;
    void RefreshPanel() override;

    void RefreshTruckLv(bool playParticle);
    void RefreshWeapon();
    void MoveBtnGroup(bool close);
    void ChangeCarSkin();
    void OnEventStart(GameEvent* eventObj, TimerObj* timer);
    void OnEventOver(GameEvent* eventObj);

    void BtnStartOnClick();
    void BtnTruckOnClick();
    void BtnFarmOnClick();
    void BtnWeaponOnClick();
    void BtnSettingOnClick();
    void BtnMapOnClick();
    void BtnCollectionOnClick();
    void BtnCheckInOnClick();
    void BtnAdClick();
    // The radio without an offer answers with when the next one comes.
    void BtnAdNoOfferClick();
    // That answer, in the shown language, for the seconds still to wait (none: not scheduled).
    static std::string NoOfferText(std::optional<float> seconds);
    // Whether the album holds something the player has not looked at yet.
    bool AlbumHasNews() const;
    // Opens the level select (the level sign is its button).
    void BtnLevelOnClick();
    // The truck card opens the garage of car skins; the gold plate opens the shop.
    void BtnTruckCardOnClick();
    void BtnGoldOnClick();
    // Nothing of the menus lies over the main screen (a sheet, the garage, the shop).
    bool IsFrontScreen() const;
    // Buys the next truck level; for a template button (nothing in the game binds it).
    void BtnUpgradeOnClick();

    // True from a start tap until the main screen opens again: a second tap while the curtain runs
    // would start the level twice.
    bool IsStarting() const { return starting_; }

  private:
    void DispatchTutorialAndCheckIn();
    void StopRefresh();
    // While shown: a changed profile redraws the screen; a sheet sliding away brings the buttons back.
    void Listen(bool on);
    void OnProfileChanged();
    void OnSheetClosing() { MoveBtnGroup(false); }

    bool listening_ = false;
    // The truck level last drawn; a higher one is an upgrade, which the screen celebrates.
    int32_t shownCarLevel_ = -1;

    uint64_t refreshInvoke_ = 0;
    bool starting_ = false;
};

}  // namespace pellorin
