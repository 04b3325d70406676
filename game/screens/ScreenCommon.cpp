/*
 * Gives the menu screens one route to the audio manager, the UI manager, repeated checks, sheet
 * slides and click tracking. The sound helpers go through Audio and do nothing without a manager,
 * while Main throws when there is no GameMain. Panel helpers work by name: OpenListedPanel asks
 * IsListed before it opens anything, and SlideSheet asks whether a panel is still shown before it
 * closes it. The repeating helpers share an id kept by the caller, where 0 means nothing is
 * running.
 */
#include "game/screens/ScreenCommon.h"

#include <stdexcept>

#include "engine/assets/Template.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTween.h"
#include "game/bootstrap/GameMain.h"
#include "game/screens/MainPanel.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/services/Debuger.h"
#include "game/ui/UIManager.h"

namespace pellorin::screens {

GameMain& Main() {
    if (!GameMain::instance) throw std::logic_error("the menu screens need the game's GameMain");
    return *GameMain::instance;
}

AudioMgr* Audio() {
    return GameMain::instance ? GameMain::instance->GetAudioMgr() : nullptr;
}

void PlayClick() {
    if (AudioMgr* a = Audio()) a->PlayClick();
}
void PlayClose() {
    if (AudioMgr* a = Audio()) a->PlayClose();
}
void PlayPurchase() {
    if (AudioMgr* a = Audio()) a->PlayPurchase();
}
void PlayEquip() {
    if (AudioMgr* a = Audio()) a->PlayEquip();
}

UIManager& Ui(engine::World& world) {
    return *UIManager::Instance(world);
}

// A UI manager without a prefabMgr counts as listing nothing, so OpenListedPanel then logs and
// returns nullptr.
bool IsListed(engine::World& world, const std::string& name) {
    UIManager& ui = Ui(world);
    return ui.prefabMgr && ui.prefabMgr->HasModel(name);
}

BasePanel* OpenListedPanel(engine::World& world, const std::string& name) {
    if (!IsListed(world, name)) {
        Debuger::LogError("screen " + name + " is not part of the game yet (no entry in the UI settings)");
        return nullptr;
    }
    return Ui(world).OpenPanel(name);
}

bool IsShown(engine::World& world, const std::string& name) {
    if (!UIManager::HasInstance()) return false;
    return Ui(world).IsShown(name);
}

void SetPicture(engine::UiImage* image, const std::string& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    // Alpha is set in both cases, so an image hidden by an empty path becomes visible again with
    // its next picture.
    image->SetAlpha(sprite.empty() ? 0.0f : 1.0f);
}

engine::SceneObject* InstantiateTile(engine::World& world, const std::string& prefab,
                                     engine::SceneObject* group) {
    return engine::TemplateLibrary::Of(world).Instantiate(prefab, group);
}

void DiscardTile(engine::SceneObject* tile, const std::string& why) {
    Debuger::LogError(why);
    tile->Destroy();
}

void RestartRepeating(engine::World& world, const engine::Object* owner, uint64_t& id, float interval,
                      std::function<void()> check) {
    // The old check must be cancelled before id is overwritten, because its id is the only handle
    // kept here for stopping it.
    if (id) world.CancelInvoke(id);
    id = world.InvokeRepeating(owner, 0.0f, interval, std::move(check), engine::TimeKind::Real);
}

void StopRepeating(engine::World& world, uint64_t& id) {
    if (id) world.CancelInvoke(id);
    // Clearing the id makes a second stop harmless and lets RestartRepeating start without
    // cancelling a stale id.
    id = 0;
}

void SlideSheet(engine::World& world, engine::RectTransform* root, float y, float seconds, bool close,
                const std::string& panelName) {
    // Captures the world, not the panel: the close may run after the panel's object is gone.
    engine::World* w = &world;
    auto done = [w, panelName] {
        UIManager& ui = Ui(*w);
        // The panel may have been closed some other way while the fade ran, so it is closed only
        // if still shown.
        if (ui.IsShown(panelName)) ui.ClosePanel(panelName);
    };
    if (!root) {
        if (close) done();
        return;
    }
    auto& tweens = engine::TweenSystem::Of(world);
    // Reversing a sheet halfway would otherwise leave the old and new slides both driving its
    // position; the group's fade is replaced below for the same reason.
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
    // The button group starts moving back as the close begins, alongside the slide, not after it.
    if (IsShown(world, "MainPanel"))
        if (auto* main = Ui(world).GetShowedPanel<MainPanel>()) main->MoveBtnGroup(false);
    // The close hangs on the fade, which lasts as long as the slide.
    if (fade)
        fade.OnComplete(done);
    else
        done();
}

void TrackClick(std::string_view name) {
    Analytics::CustomEvent(name);
    AttribGameTracking::GameEvent(name);
}

// For example, "第{0}关解锁" with "12" gives "第12关解锁". The search resumes behind the inserted text, so
// an argument that contains its own key, such as "{0}" for index 0, cannot loop forever. A
// placeholder without a matching argument stays in the text.
std::string FormatText(std::string format, std::initializer_list<std::string> args) {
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
