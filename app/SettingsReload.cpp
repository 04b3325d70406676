/*
 * Takes edited JSON files in while the game runs, along two paths. PollTemplates gathers the
 * changed template paths, checks the authored assets, then drops the template cache and queues the
 * affected screens; RebuildScreens works that queue off as the screens close. BeforeLevelStart
 * runs the template path first, then loads the settings and swaps six pointers in SettingManager.
 * Both replace what is in use only after CheckAuthoredAssets returns without throwing; a throw
 * goes to Report, which logs it and queues a dialog.
 */
#include "app/SettingsReload.h"

#include <algorithm>

#include "app/App.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "game/economy/GameServices.h"
#include "game/services/SettingManager.h"
#include "game/settings/AssetCheck.h"
#include "game/ui/UIManager.h"

namespace pellorin {

SettingsReload::SettingsReload(engine::World& world, engine::AssetRoot assets)
    : world_(world), assets_(assets), watcher_(assets.Resolve(kFolder)),
      templatesWatcher_(assets.Resolve(kTemplatesFolder)) {
    if (watcher_.Ok())
        engine::log::Info("watching " + watcher_.Root().string() + ": edited settings apply at the next level start");
    else
        engine::log::Warning("edited settings are not picked up while the game runs: " + watcher_.Error());
}

// True only when edited templates passed the check in this call; a waiting screen that is released
// in a call without new edits still gives false.
bool SettingsReload::PollTemplates() {
    bool changed = false;
    for (const std::filesystem::path& file : templatesWatcher_.Poll())
        if (file.extension() == ".json") {
            // The generic form has forward slashes, because this text is later compared for
            // equality with each panel's prefabPath: ui/MainPanel.json becomes
            // templates/ui/MainPanel.json.
            const std::string path = (std::filesystem::path(kTemplatesFolder) / file).generic_string();
            engine::log::Info("template changed: " + path);
            if (std::find(templatesChanged_.begin(), templatesChanged_.end(), path) == templatesChanged_.end())
                templatesChanged_.push_back(path);
            changed = true;
        }
    if (!changed) {
        // With no new edit the queue is still tried again on each call; this is how a screen that
        // was open at the time of the edit gets its turn after it closes.
        if (!screensWaiting_.empty()) RebuildScreens();
        return false;
    }
    try {
        // The start-up check itself, over everything the edited file may reach.
        CheckAuthoredAssets(assets_, engine::ComponentRegistry::Global(), {App::kSceneTemplate});
    } catch (const engine::AssetError& e) {
        templatesChanged_.clear();
        Report(e.what());
        return false;
    }
    // Done only after the check has passed: cleared earlier, the cache could no longer serve the
    // old templates when an edited one fails.
    if (auto* library = world_.GetSubsystem<engine::TemplateLibrary>()) library->ClearCache();
    // The screens whose template changed, from the panel list.
    if (UIManager* ui = UIManager::Find(world_); ui && ui->prefabMgr)
        for (const auto& [name, model] : ui->prefabMgr->_pathDic)
            if (std::find(templatesChanged_.begin(), templatesChanged_.end(), model.prefabPath) != templatesChanged_.end() &&
                std::find(screensWaiting_.begin(), screensWaiting_.end(), name) == screensWaiting_.end())
                screensWaiting_.push_back(name);
    templatesChanged_.clear();
    problem_.clear();
    RebuildScreens();
    engine::log::Warning("templates loaded again: new objects and screens opened from now on use them");
    return true;
}

// Splits the queue: closed screens lose their prefab and leave it, shown ones are carried over to
// the next call. Without a UI manager or its prefab manager the queue stays as it is.
void SettingsReload::RebuildScreens() {
    UIManager* ui = UIManager::Find(world_);
    if (!ui || !ui->prefabMgr) return;
    std::vector<std::string> still;
    for (const std::string& name : screensWaiting_) {
        if (ui->IsShown(name)) {
            still.push_back(name);  // on screen: made anew once it is closed
            continue;
        }
        ui->prefabMgr->RemovePrefab(name);
        engine::log::Info("screen " + name + " is made anew from its edited template at its next opening");
    }
    screensWaiting_ = std::move(still);
}

bool SettingsReload::BeforeLevelStart() {
    PollTemplates();
    for (const std::filesystem::path& file : watcher_.Poll())
        if (file.extension() == ".json") {
            engine::log::Info("settings file changed: " + (std::filesystem::path(kFolder) / file).string());
            // One flag is enough for any number of changed files, since the load below reads both
            // configurations as a whole.
            pending_ = true;
        }
    if (!pending_) return false;
    pending_ = false;

    SettingManager* mgr = SettingManager::Of(world_);
    if (!mgr) return false;
    // Filled inside the try and copied to the manager after it, so a failed check leaves the
    // settings in use untouched.
    SettingsBundle production, test;
    try {
        // The start-up check itself: both configurations, and every template and sprite they reach, so
        // a fault in either is found now, not when a level or the other configuration uses it.
        AssetCheckResult checked =
            CheckAuthoredAssets(assets_, engine::ComponentRegistry::Global(), {App::kSceneTemplate});
        production = std::move(checked.production);
        test = std::move(checked.test);
    } catch (const engine::AssetError& e) {
        Report(e.what());
        return false;
    }
    // Must come before the assignments below: after them the manager no longer holds the old
    // objects, and they could be freed while something still points into them.
    retired_.insert(retired_.end(), {mgr->gameSetting, mgr->citySetting, mgr->goldStoreSetting,
                                     mgr->gameSetting_test, mgr->citySetting_test, mgr->goldStoreSetting_test});
    // The UI and sound settings stay: the screens and the clips were made from them at start-up.
    mgr->gameSetting = production.gameSetting;
    mgr->citySetting = production.citySetting;
    mgr->goldStoreSetting = production.goldStoreSetting;
    mgr->gameSetting_test = test.gameSetting;
    mgr->citySetting_test = test.citySetting;
    mgr->goldStoreSetting_test = test.goldStoreSetting;
    // Comes after the swap, so that the pointer handed on is the new store setting.
    if (GameServices* game = GameServices::Find(world_)) game->ReplaceStoreSetting(mgr->GoldStoreSettingPtr());
    problem_.clear();
    engine::log::Warning("settings loaded again: the new values apply from this level on");
    return true;
}

void SettingsReload::Report(const std::string& problem) {
    problem_ = problem;
    engine::log::Error("the edited settings are not used (the old ones stay): " + problem);
    // In the window too, once the level's screens are up.
    engine::World* world = &world_;
    const std::string text = "设置文件有误，仍用原来的设置：\n" + problem;
    // The lambda owns a copy of the text, because the caller's exception message is gone by the
    // time it runs. It looks the UI manager up only then; if there is none, the log line is the
    // only message.
    world_.Invoke(
        nullptr, 0.0f,
        [world, text] {
            if (UIManager* ui = UIManager::Find(*world)) ui->ShowDialog_0Btn(text, {});
        },
        engine::TimeKind::Real);
}

}  // namespace pellorin
