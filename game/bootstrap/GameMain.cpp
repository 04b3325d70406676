#include "game/bootstrap/GameMain.h"

#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "game/bootstrap/GameContext.h"
#include "game/bootstrap/GameSetting.h"
#include "game/bootstrap/SysDefine.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/level/GameLogicController.h"
#include "game/screens/MainPanel.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/AudioMgr.h"
#include "game/services/Debuger.h"
#include "game/services/SettingMananger.h"
#include "game/services/Vibration.h"
#include "game/ui/UIManager.h"
#include "game/weapons/SkillManager.h"

namespace pellorin {

void GameMain::Awake() {
    // 1–3: the single instance, kept for the whole run, at 60 frames per second.
    instance = this;
    GetWorld().SetTargetFrameRate(60);
    if (!settingMgr) settingMgr = Owner().GetComponent<SettingMananger>();
    // The scene's flag, or the command line's --test-config.
    if (auto* ctx = GetWorld().GetSubsystem<GameContext>()) isTest = isTest || ctx->IsTest();
    PlayerPrefsGame::SetTestMode(isTest);

    // 4: the level controller on this object; it finds the play field and the gestures here.
    logicController = Owner().AddComponent<GameLogicController>();
    logicController->services.skillManager = [this] { return &GetSkillManager(); };
    // The play field stays hidden until a level starts.
    if (engine::SceneObject* field = GameSceneObj.Get()) field->SetActive(false);

    // 5: the holder of the loaded records (with the store it prices products in).
    services_ = std::make_unique<GameServices>(settingMgr->GoldStoreSettingPtr(),
                                               settingMgr->CitySettingPtr(), GetGameSetting().userDefault);
    // 6: the weapon manager.
    GetSkillManager();
    // 8: the player's profile, created with its defaults for a new player.
    GetUserData(false);

    Debuger::LogError(isTest ? "使用测试配置" : "使用正式配置");
    Debuger::Log("GameMain: creation done");

    // 12: the first screen. The story screen (first run) and the farm lesson join when they exist;
    // until then every start opens the main screen with the current truck.
    // A world without the main canvas (a bare play field) has no screens to open.
    if (GetWorld().FindWithTag(SysDefine::TAG_MAINCANVAS))
        if (auto* main = UIManager::Instance(GetWorld())->OpenPanel<MainPanel>()) main->ChangeCarSkin();
}

void GameMain::Start() {
    // An unknown stored skin stops the layout here, as the store's range error says.
    CreateCarObj(GetCurCarSkin());
    LayOutPlayField();
    // The stored sound and vibration choices apply from the first note on.
    ApplyGameConfig();
    if (AudioMgr* audio = audioMgr.Get()) audio->Play_BG();
    Debuger::Log("GameMain: play field laid out before the first frame");
    // The random-event scheduler is switched on here once it exists.
    // A rewarded video is loaded ahead of the first request.
    AdProviderInstance::Init();
    if (auto provider = AdProviderInstance::current.Get()) provider->LoadRewardAd();
}

GameMain::GameMain() = default;
GameMain::~GameMain() = default;

SkillManager& GameMain::GetSkillManager() {
    if (!skillMgr)
        skillMgr = std::make_unique<SkillManager>(
            GetWorld(), GetGoldStore(), [this]() -> UserData& { return GetUserData(false); },
            GetGameSetting());
    return *skillMgr;
}

void GameMain::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameMain::OnApplicationFocus(bool /*focus*/) {
    // Offline income is offered on regaining focus once the farm and its screens exist.
}

engine::Camera* GameMain::GameCamera() {
    if (!camera_) camera_ = engine::Camera::Main(GetWorld());
    return camera_.Get();
}

engine::Vec2 GameMain::ViewSize() {
    if (!viewSize_) {
        engine::Camera* cam = GameCamera();
        if (!cam) return {0, 0};
        viewSize_ = cam->ViewSize();
    }
    return *viewSize_;
}

const GameSetting& GameMain::GetGameSetting() const {
    return settingMgr->GetGameSetting();
}
const CitySetting& GameMain::GetCitySetting() const {
    return settingMgr->GetCitySetting();
}
const UIPrefabSetting& GameMain::GetUIPrefabSetting() const {
    return settingMgr->GetUIPrefabSetting();
}
const CheckInSetting& GameMain::GetCheckInSetting() const {
    return *GetGameSetting().checkInSetting;
}
const EventPrizeSetting& GameMain::GetEventPrizeSetting() const {
    return *GetGameSetting().eventPrizeSetting;
}

const CityData& GameMain::GetCity(int cityId) const {
    const auto& citys = GetCitySetting().citys;
    if (cityId < 0 || size_t(cityId) >= citys.size())
        throw std::out_of_range("city id " + std::to_string(cityId) + " is out of the city list");
    return citys[size_t(cityId)];
}

void GameMain::SetVolume(float value) {
    PlayerPrefsGame::SaveData(PersistenceKey::Volume, value);
    if (AudioMgr* audio = audioMgr.Get()) audio->SetVolume(value);
}

void GameMain::EnableVibrate(bool enable) {
    PlayerPrefsGame::SaveData(PersistenceKey::Vibrate, enable);
    Vibration::enable = enable;
}

void GameMain::ApplyGameConfig() {
    if (AudioMgr* audio = audioMgr.Get()) audio->SetVolume(AudioMgr::StoredVolume());
    Vibration::enable = Vibration::StoredEnable();
}

const CityData& GameMain::GetCurCity() {
    return GetCity(GetUserData(false).CurCityId());
}

const LevelSetting& GameMain::GetGameLevels() {
    return *GetCurCity().levelSetting;
}

GameServices& GameMain::Services() const {
    if (!services_) throw std::logic_error("GameMain is used before its creation ran");
    return *services_;
}

UserData& GameMain::GetUserData(bool refresh) {
    if (!refresh && userData) return *userData;
    userData = Services().GetUserData(refresh);
    return *userData;
}

const CarLevel* GameMain::GetCarLevel(int id) const {
    return Services().GetCarLevel(id);
}

bool GameMain::ApplyCarSkin(int skinId) {
    if (!Services().ApplyCarSkin(skinId)) return false;
    UIManager* ui = UIManager::Instance(GetWorld());
    if (ui->IsShown("MainPanel"))
        if (auto* main = ui->GetShowedPanel<MainPanel>()) main->ChangeCarSkin();
    CreateCarObj(GetCurCarSkin());
    return true;
}

void GameMain::CreateCarObj(const CarSkin& carSkin) {
    engine::SceneObject* root = CarRoot.Get();
    if (!root) return;
    for (engine::SceneObject* child : root->Children()) child->Destroy();
    engine::TemplateLibrary::Of(GetWorld()).Instantiate(carSkin.CarPerfab, root);
}

PlayFieldLayout GameMain::LayOutPlayField() {
    PlayFieldLayout layout = PlayFieldLayout::Compute(ViewSize(), GetGameSetting());
    if (engine::SceneObject* field = GameSceneObj.Get()) {
        if (auto* l = field->Find("FailureFence/FailureFenceObj_L")) l->SetPosition(layout.failureFenceLeft);
        if (auto* r = field->Find("FailureFence/FailureFenceObj_R")) r->SetPosition(layout.failureFenceRight);
        if (auto* s = field->Find("SpawnPoint")) s->SetPosition(layout.spawnPoint);
    }
    if (engine::SceneObject* car = CarRoot.Get()) car->SetPosition(layout.carRoot);
    return layout;
}

}  // namespace pellorin
