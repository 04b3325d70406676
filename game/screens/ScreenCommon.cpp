/*
 * Gives the menu screens one short route to the game's services, sounds, panels and repeating
 * checks. ScreenServices forwards to the GameServices of a world, while the free functions take
 * the world and look up what they need on each call. Optional parts, such as audio, give null or
 * do nothing when absent; required ones are returned as references. SlideSheet ties the pieces
 * together: it animates a sheet, announces the close and then closes the panel through the UI
 * manager.
 */
#include "game/screens/common/ScreenCommon.h"

#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTween.h"
#include "game/economy/GameServices.h"
#include "game/level/LevelContext.h"
#include "game/weapons/SkillManager.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/ui/UIManager.h"

namespace pellorin::screens {

// Keeps plain pointers to the world and its services, so an object of this type must not outlive
// them.
ScreenServices::ScreenServices(engine::World& world)
    : world_(&world), game_(&GameServices::Of(world, "the menu screens")) {}

UserData& ScreenServices::GetUserData() {
    return game_->Profile();
}
LevelStarsData& ScreenServices::GetLevelStars() {
    return *game_->GetDataMgr().GetLevelStarsData();
}
GoldStore& ScreenServices::GetGoldStore() {
    return game_->GetGoldStore();
}
const CarLevel* ScreenServices::GetCarLevel(int32_t id) const {
    return game_->GetCarLevel(id);
}
const CarSkin& ScreenServices::GetCurCarSkin() {
    return game_->GetCurCarSkin();
}
bool ScreenServices::ApplyCarSkin(int32_t skinId) {
    return game_->ApplyCarSkin(skinId);
}
const GameSetting& ScreenServices::GetGameSetting() const {
    return game_->GetGameSetting();
}
const CityData& ScreenServices::GetCurCity() {
    return game_->GetCurCity();
}
const LevelSetting& ScreenServices::GetGameLevels() {
    return game_->GetGameLevels();
}
SkillManager& ScreenServices::GetSkillManager() {
    // A missing weapon manager throws here, whereas GetLevel() hands its pointer on untested and
    // leaves the null check to the caller.
    SkillManager* skills = SkillManager::Of(*world_);
    if (!skills) throw std::logic_error("the menu screens need the game's weapon manager");
    return *skills;
}
LevelContext* ScreenServices::GetLevel() {
    return LevelContext::Of(*world_);
}

ScreenServices Main(engine::World& world) {
    return ScreenServices(world);
}

AudioMgr* Audio(engine::World& world) {
    // Uses Find() and passes a null on, so the Play functions below stay silent in a world without
    // game services.
    GameServices* game = GameServices::Find(world);
    return game ? game->GetAudioMgr() : nullptr;
}

void PlayClick(engine::World& world) {
    if (AudioMgr* a = Audio(world)) a->PlayClick();
}
void PlayClose(engine::World& world) {
    if (AudioMgr* a = Audio(world)) a->PlayClose();
}
void PlayPurchase(engine::World& world) {
    if (AudioMgr* a = Audio(world)) a->PlayPurchase();
}
void PlayEquip(engine::World& world) {
    if (AudioMgr* a = Audio(world)) a->PlayEquip();
}

bool PlayRewardedVideo(const std::string& who, const std::string& what,
                       std::function<void(bool, int, const std::string&)> onReward) {
    // On false, onReward has been dropped and will not run. True says only that the ad was
    // requested; the outcome arrives through onReward.
    std::shared_ptr<AdProvider> provider = AdProviderInstance::Current().Get();
    if (!provider) {
        Debugger::LogError(who + ": no ad provider; " + what + " is not offered");
        return false;
    }
    // The listener goes in before the ad is played, so even an outcome reported at once reaches
    // it.
    provider->ListenToAdRewarded(AdRewardCallBack(std::move(onReward)));
    provider->PlayRewardAd();
    provider->LoadRewardAd();
    return true;
}

UIManager& Ui(engine::World& world) {
    return *UIManager::Instance(world);
}

bool IsListed(engine::World& world, const std::string& name) {
    UIManager& ui = Ui(world);
    return ui.prefabMgr && ui.prefabMgr->HasModel(name);
}

BasePanel* OpenListedPanel(engine::World& world, const std::string& name) {
    if (!IsListed(world, name)) {
        Debugger::LogError("screen " + name + " is not part of the game yet (no entry in the UI settings)");
        return nullptr;
    }
    return Ui(world).OpenPanel(name);
}

bool IsShown(engine::World& world, const std::string& name) {
    UIManager* ui = UIManager::Find(world);
    return ui && ui->IsShown(name);
}

void SetPicture(engine::UiImage* image, const std::string& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    // Alpha is written in both cases, so an image hidden by an empty path becomes visible again
    // with the next real one.
    image->SetAlpha(sprite.empty() ? 0.0f : 1.0f);
}

engine::SceneObject* InstantiateTile(engine::World& world, const std::string& prefab,
                                     engine::SceneObject* group) {
    return engine::TemplateLibrary::Of(world).Instantiate(prefab, group);
}

// The tile must not be null: it is used without a test.
void DiscardTile(engine::SceneObject* tile, const std::string& why) {
    Debugger::LogError(why);
    tile->Destroy();
}

void RestartRepeating(engine::World& world, const engine::Object* owner, uint64_t& id, float interval,
                      std::function<void()> check) {
    // An id of zero means nothing is scheduled. Cancelling the old call first keeps a single check
    // running however often this is called, and the new id is written back for the caller to keep.
    if (id) world.CancelInvoke(id);
    id = world.InvokeRepeating(owner, 0.0f, interval, std::move(check), engine::TimeKind::Real);
}

void StopRepeating(engine::World& world, uint64_t& id) {
    if (id) world.CancelInvoke(id);
    // Reset so that a second stop does nothing and a later restart does not cancel a stale id.
    id = 0;
}

namespace {
// Held by the world's service registry, so the code that raises the event and the code that
// listens share one object per world.
struct SheetEvents {
    engine::Event<> closing;
};
}  // namespace

engine::Event<>& OnSheetClosing(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Object<SheetEvents>().closing;
}

void SlideSheet(engine::World& world, engine::RectTransform* root, float y, float seconds, bool close,
                const std::string& panelName) {
    // Captures the world, not the panel: the close may run after the panel's object is gone.
    engine::World* w = &world;
    // Tests the shown set at the time it runs, as something else may have closed the panel during
    // the fade.
    auto done = [w, panelName] {
        UIManager& ui = Ui(*w);
        if (ui.IsShown(panelName)) ui.ClosePanel(panelName);
    };
    // With nothing to slide, a close request closes the panel at once and OnSheetClosing is not
    // raised.
    if (!root) {
        if (close) done();
        return;
    }
    auto& tweens = engine::TweenSystem::Of(world);
    // Ends a slide still under way; otherwise opening and closing in quick succession would leave
    // two tweens pulling the same sheet to different places.
    tweens.KillTweensOf(root);
    engine::UiTweens::AnchorPosY(root, y, seconds)
        .SetEase(engine::Ease::Linear)
        .SetSnapping()
        .SetUpdate(engine::TimeKind::Real);
    engine::CanvasGroup* group = root->GetComponent<engine::CanvasGroup>();
    engine::Tween fade;
    if (group) {
        tweens.KillTweensOf(group);
        fade = engine::UiTweens::Fade(group, close ? 0.0f : 1.0f, seconds)
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(engine::TimeKind::Real);
    }
    if (!close) return;
    // Raised as the close begins, so listeners can move together with the sheet. The panel itself
    // closes when the fade completes, or right away if there is no CanvasGroup to fade.
    OnSheetClosing(world).Raise();
    if (fade)
        fade.OnComplete(done);
    else
        done();
}

void TrackClick(std::string_view name) {
    Analytics::CustomEvent(name);
    AttribGameTracking::GameEvent(name);
}

std::string FormatText(std::string format, std::initializer_list<std::string> args) {
    // One pass per argument: "{0} of {1}" with "3" and "10" becomes "3 of {1}", then "3 of 10".
    // Each search resumes after the inserted text, so an argument that contains its own
    // placeholder cannot loop forever. Placeholders without an argument stay as they are.
    size_t i = 0;
    for (const std::string& arg : args) {
        const std::string key = "{" + std::to_string(i++) + "}";
        for (size_t pos = format.find(key); pos != std::string::npos;
             pos = format.find(key, pos + arg.size()))
            format.replace(pos, key.size(), arg);
    }
    return format;
}

}  // namespace pellorin::screens
