#pragma once
// The daily check-in calendar: one tile per prize of the check-in list, the days already collected
// ticked, today's prize collectable when a check-in is due ("领取"), the later ones locked ("未解锁").
// Collecting grants the prize through the check-in rules and shows it on the reward pop-up. The
// check-in lesson of the tutorial keeps the screen open until its prize is collected.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/settings/PrizeSettings.h"
#include "game/ui/BasePanel.h"
#include "engine/ui/Translation.h"

namespace engine {
class Button;
class JsonReader;
class UiImage;
class UiText;
struct TemplateContext;
}  // namespace engine

namespace pellorin {

// One day of the calendar.
class CheckInItem : public engine::Component {
  public:
    static constexpr const char* kCollect = N_("领取");
    static constexpr const char* kLocked = N_("未解锁");
    // The tick's entrance: alpha 0 → 1 and scale 3 → 1.
    static constexpr float kTickFadeSeconds = 0.3f;
    static constexpr float kTickScaleSeconds = 0.5f;
    static constexpr float kTickStartScale = 3.0f;

    bool Checked = false;
    bool CanCheckIn = false;
    Prize prize;
    engine::Ref<engine::Button> BtnCollect;
    engine::Ref<engine::UiImage> ImgCheck;
    engine::Ref<engine::UiImage> ImgReward;
    engine::Ref<engine::UiText> TxtCollect;
    engine::Ref<engine::SceneObject> BtnFinish;
    // Our own addition: the amount of a gold prize, or the name of any other, under the picture.
    engine::Ref<engine::UiText> TxtReward;

    void Awake() override;
    // Shows the day as collected, collectable or locked. The collect button has BtnCollectOnClick as
    // its one click action exactly while the day can be collected, however often this runs.
    void SetData(bool Checked, bool CanCheckIn, const Prize& prize);
    void BtnCollectOnClick();

    // The day's prize can be collected now.
    bool Collectable() const { return CanCheckIn && !Checked; }

  private:
    void PlayTick();
};

class CheckInPanel : public BasePanel {
  public:
    // The tiles, in day order (template references).
    std::vector<engine::Ref<CheckInItem>> checkInItems;

    void InitPanel() override;
    void Open() override;
    void RefreshPanel() override;
    void BtnBGOnClick();

    // Whether a shown tile can be collected now.
    bool HasCollectableItem() const;
    // Whether the check-in lesson keeps the calendar up until today's prize is collected.
    bool HeldByLesson();
    // The hint under the calendar: what a tap outside it does now.
    void RefreshHint();
    static constexpr const char* kTapToClose = N_("点击空白处关闭");
    static constexpr const char* kCollectFirst = N_("先领取今天的奖励吧");

    // Template fields: "checkInItems", the paths of the tiles below the panel, in day order.
    static void ReadFields(CheckInPanel& panel, const engine::JsonReader& r, const engine::TemplateContext& ctx);
};

}  // namespace pellorin
