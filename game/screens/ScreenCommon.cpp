#include "game/screens/ScreenCommon.h"

#include <stdexcept>

#include "engine/ui/UiImage.h"
#include "game/bootstrap/GameMain.h"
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
    image->SetAlpha(sprite.empty() ? 0.0f : 1.0f);
}

void TrackClick(std::string_view name) {
    Analytics::CustomEvent(name);
    AttribGameTracking::GameEvent(name);
}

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
