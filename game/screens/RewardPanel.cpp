/*
 * Fills a reward pop-up with texts, a picture and an optional gold node, and closes it on a tap of
 * its background. The two setters return the panel so that calls can be chained after opening. A
 * stored close callback runs at most once.
 */
#include "game/screens/common/RewardPanel.h"

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/services/AudioMgr.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {
// Searches inactive objects too. The result may be null, and both callers then skip the sound.
AudioMgr* SceneAudio(engine::World& world) {
    return world.FindComponent<AudioMgr>(/*includeInactive=*/true);
}
}  // namespace

void RewardPanel::InitPanel() {
    RewardText = GetChildComponentByName<engine::UiText>("RewardText");
    RewardText2 = GetChildComponentByName<engine::UiText>("RewardText2");
    RewardTextNum = GetChildComponentByName<engine::UiText>("RewardTextNum");
    RewardImg = GetChildComponentByName<engine::UiImage>("RewardImg");
    RewardGold = ScriptUtils::FindTheChildNode(&Owner(), "RewardGold");
    AddButtonEvent("BtnBG", [this] { BtnBGOnClick(); });
}

void RewardPanel::Open() {
    BasePanel::Open();
    if (AudioMgr* audio = SceneAudio(GetWorld())) audio->PlayUnlock();
}

// The first argument is ignored. Each widget is tested on its own, so a layout lacking one still
// gets the rest filled in.
RewardPanel* RewardPanel::SetData(const std::string& /*rewardName*/, const std::string& rewardContent1,
                                  const std::string& rewardContent2, const std::string& rewardNum,
                                  const std::string& rewardImg, bool isGold) {
    if (RewardGold) RewardGold->SetActive(isGold);
    if (RewardText) RewardText->SetText(rewardContent1);
    if (RewardText2) RewardText2->SetText(rewardContent2);
    if (RewardTextNum) RewardTextNum->SetText(rewardNum);
    if (RewardImg) {
        RewardImg->SetSprite(rewardImg);
        // No picture: nothing drawn, rather than a blank rectangle.
        RewardImg->SetColor(rewardImg.empty() ? engine::Color{1, 1, 1, 0} : engine::Color::White());
    }
    return this;
}

RewardPanel* RewardPanel::SetCloseCallBack(std::function<void()> action) {
    OnCloseCallBack = std::move(action);
    return this;
}

void RewardPanel::BtnBGOnClick() {
    if (AudioMgr* audio = SceneAudio(GetWorld())) audio->PlayClose();
    // The panel closes before the callback runs; in the other order this call would close a pop-up
    // that the callback had just opened.
    UIManager::Instance(GetWorld())->ClosePanel<RewardPanel>();
    // Cleared before it runs: the callback may open this pop-up again with a callback of its own.
    if (std::function<void()> cb = std::exchange(OnCloseCallBack, nullptr)) cb();
}

}  // namespace pellorin
