#include "game/bootstrap/GameMain.h"

#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/platform/AdPlayer.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "engine/render/Camera.h"
#include "game/settings/GameContext.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SysDefine.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/CheckInRules.h"
#include "game/economy/GameFarm.h"
#include "game/economy/OfflineRevenueManager.h"
#include "game/features/FeatureManager.h"
#include "game/features/GameEvent.h"
#include "game/level/GameLogicController.h"
#include "game/screens/hud/SettlementPanel.h"
#include "game/screens/lessons/GameGuider.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/data/TutorialData.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/menus/OfflinePanel.h"
#include "game/screens/menus/SetUpPanel.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/RvDesktopProvider.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/services/SettingManager.h"
#include "game/services/PlayerChoices.h"
#include "game/ui/SaveFailureNotice.h"
#include "game/ui/UIManager.h"
#include "game/level/AbstractItem.h"
#include "game/weapons/AutoPlayer.h"
#include "game/weapons/SkillManager.h"

namespace pellorin {

GameMain* GameMain::Of(engine::World& world) {
    return engine::ServiceRegistry::Of(world).Get<GameMain>();
}

void GameMain::Awake() {
    // The world's one game root, at 60 frames per second.
    engine::ServiceRegistry::Of(GetWorld()).Set<GameMain>(this);
    GetWorld().SetTargetFrameRate(60);
    if (!settingMgr) settingMgr = Owner().GetComponent<SettingManager>();
    // The scene's flag, or the command line's --test-config.
    if (auto* ctx = GetWorld().GetSubsystem<GameContext>()) isTest = isTest || ctx->IsTest();
    settingMgr->useTest = isTest;

    // The world's services, installed with its store by whoever opened it, get the settings in use
    // (the records are loaded with them), the audio manager and the scene's roots.
    services_ = &GameServices::Of(GetWorld(), "the game's root");
    services_->SetTest(isTest);
    services_->Configure(settingMgr->GoldStoreSettingPtr(), settingMgr->CitySettingPtr(),
                         settingMgr->GetGameSetting().userDefault);
    services_->settingMgr = settingMgr;
    services_->audioMgr = audioMgr;
    services_->gameSceneObj = GameSceneObj;
    services_->carRoot = CarRoot;
    services_->OnCarSkinApplied.Add({this, &GameMain::OnCarSkinApplied});
    services_->OnProfileChanged.Add({this, &GameMain::OnProfileChanged});
    if (AudioMgr* audio = audioMgr.Get()) audio->random = &services_->Random();
    GameServices& services = *services_;
    engine::ServiceRegistry& registry = engine::ServiceRegistry::Of(GetWorld());

    // Saves the store refuses are retried, and the player hears of them once.
    Owner().AddComponent<SaveFailureNotice>();

    // The level controller on this object, with its scoring features; it finds the play field here.
    logicController = Owner().AddComponent<GameLogicController>();
    FeatureManager::InstallOn(*logicController);
    LinkLevelController();
    // The play field stays hidden until a level starts.
    if (engine::SceneObject* field = GameSceneObj.Get()) field->SetActive(false);

    // The weapon manager, the world's from now on (the screens and the HUD reach it there).
    registry.SetObject<SkillManager>(std::make_shared<SkillManager>(
        GetWorld(), services.GetGoldStore(), [&services]() -> UserData& { return services.Profile(); },
        services.GetGameSetting()));
    // The player's records: the profile (created with its defaults for a new player), the offline
    // record (created when missing) and the farm, which needs the store and the current city.
    services.GetUserData(false);
    services.GetDataMgr().GetOfflineData(true);
    services.GetGameFarm();

    // The seed account books the income for the time since the last start.
    auto offline = std::make_shared<OfflineRevenueManager>(
        services.GetDataMgr().GetOfflineData(false), settingMgr->CitySettingPtr(),
        [&services]() -> UserData& { return services.Profile(); });
    registry.SetObject<OfflineRevenueManager>(offline);
    offline->UpdateIncome();

    // The random reward events, announced on the main screen.
    const GameEventSetting& events = services.GetGameSetting().eventSetting;
    auto eventMgr = std::make_shared<GameEventManager>(GetWorld());
    eventMgr->Init(events.minTime, events.maxTime, events.lostTime);
    // An offer waits while a level runs.
    eventMgr->holdOffer = [world = &GetWorld()] {
        GameMain* main = GameMain::Of(*world);
        return main && main->logicController && main->logicController->InPlayGame;
    };
    registry.SetObject<GameEventManager>(eventMgr);

    {
        // A routine line at the level the design gives it: in the log file, not on the console.
        engine::log::QuietConsole quiet;
        Debugger::LogError(isTest ? "使用测试配置" : "使用正式配置");
    }
    Debugger::Log("GameMain: creation done");

    // The farm's income timers run from now on.
    services.GetGameFarm().StartUp();

    // The first screen. A world without the main canvas (a bare play field) has no screens to open.
    if (GetWorld().FindWithTag(SysDefine::TAG_MAINCANVAS)) OpenFirstScreen();
}

void GameMain::OpenFirstScreen() {
    UIManager* ui = UIManager::Instance(GetWorld());
    auto openMain = [ui] { ui->OpenPanel<MainPanel>(); };
    GameServices& services = Services();
    if (PlayerPrefsGame::IsEmpty(services.Prefs().GetDataInt(PersistenceKey::PlayStory, PlayerPrefsGame::DefaultInt))) {
        // The very first run: the opening story over the main screen (and over its first lesson).
        openMain();
        screens::OpenListedPanel(GetWorld(), "StoryPanel");
    } else if (services.GetDataMgr().GetTutorialData()->Farm_1) {
        // The first farm lesson waits on the farm screen.
        ui->OpenPanel("FarmPanel");
    } else {
        openMain();
    }
}

void GameMain::Start() {
    // An unknown stored skin stops the layout here, as the store's range error says.
    GameServices& services = Services();
    CreateCarObj(services.GetCurCarSkin());
    ShowCityBackground();
    LayOutPlayField();
    // The stored sound and vibration choices apply from the first note on.
    ApplyGameConfig();
    if (AudioMgr* audio = audioMgr.Get()) audio->Play_BG();
    // The reward events run from here on, in menus and levels alike.
    if (auto* events = engine::ServiceRegistry::Of(GetWorld()).FindObject<GameEventManager>()) events->Enable(true);
    Debugger::Log("GameMain: play field laid out before the first frame");
    // The built-in player, like a person, swipes what a lesson points at.
    if (auto* player = GetWorld().FindComponent<AutoPlayer>(true))
        player->focusSource = [this]() -> std::optional<AutoPlayer::EnemyView> {
            AbstractItem* item = gameGuider_ ? gameGuider_->WaitingItem() : nullptr;
            if (!item) return std::nullopt;
            AutoPlayer::EnemyView view;
            view.position = item->Owner().Position();
            return view;
        };
    // A rewarded video is loaded ahead of the first request.
    AdProviderInstance::Init();
    adProvider_ = AdProviderInstance::Current().Get();
    if (auto provider = AdProviderInstance::Current().Get()) provider->LoadRewardAd();
}

GameMain::GameMain() = default;
GameMain::~GameMain() = default;

void GameMain::LinkLevelController() {
    engine::World* world = &GetWorld();
    logicController->links.weapons = [world]() -> LevelWeapons* { return SkillManager::Of(*world); };
    LinkLevelUpward(logicController->links);
}

void GameMain::LinkLevelUpward(LevelLinks& links) {
    engine::World* world = &GetWorld();
    links.openSettlement = [world](bool isPass) {
        // A bare play field without the main canvas has no screens.
        if (!world->FindWithTag(SysDefine::TAG_MAINCANVAS)) return;
        if (auto* panel = UIManager::Instance(*world)->OpenPanel<SettlementPanel>()) panel->SetStauts(isPass);
    };
    links.returnToMain = [world] {
        UIManager* ui = UIManager::Instance(*world);
        ui->ClosePanel("SettlementPanel");
        ui->OpenPanel("MainPanel");
    };
    // The in-level guide: created by the first level that starts with a level lesson pending, then it
    // serves every later level of the run.
    links.levelStarted = [this, world](GameLogicController& controller) {
        if (gameGuider_) {
            gameGuider_->OnLevelStarted();
            return;
        }
        if (!world->FindWithTag(SysDefine::TAG_MAINCANVAS)) return;
        const TutorialData& t = *Services().GetDataMgr().GetTutorialData();
        if (t.Game_1 || t.Game_3 || t.Game_4)
            gameGuider_ = std::make_unique<GameGuider>(controller, t.Game_1, t.Game_3, t.Game_4);
    };
}

void GameMain::Update() {
    // The SDK's show and close notifications, and the house advert's own player, which is on screen a
    // moment before the SDK's show notification arrives.
    const auto* player = GetWorld().GetSubsystem<engine::AdPlayer>();
    HoldForAdvert(AdProviderInstance::AdOnScreen() || (player && player->IsPlaying()));
}

void GameMain::HoldForAdvert(bool onScreen) {
    if (onScreen == advertHold_) return;
    advertHold_ = onScreen;
    Debugger::Log(onScreen ? "GameMain: an advert is on screen; play and sound wait"
                          : "GameMain: the advert is closed; play and sound go on");
    if (auto* audio = engine::AudioSystem::Of(GetWorld())) audio->HoldAll(onScreen);
    if (!logicController) return;
    if (!onScreen)
        logicController->RestoreGame(GameLogicController::PauseSource::Advert);
    else if (logicController->InPlayGame)
        logicController->PauseGame(GameLogicController::PauseSource::Advert);
}

void GameMain::OnDestroy() {
    gameGuider_.reset();
    HoldForAdvert(false);
    if (services_) services_->OnCarSkinApplied.Remove({this, &GameMain::OnCarSkinApplied});
    if (services_) services_->OnProfileChanged.Remove({this, &GameMain::OnProfileChanged});
    // The provider's reward listeners are this world's screens: none may be reached once it is gone.
    if (auto mine = adProvider_.lock(); mine && AdProviderInstance::Current().Get() == mine) {
        engine::RewardedVideoSdk::Shutdown();
        AdProviderInstance::Current().Set(nullptr);
        RvDesktopProvider::Current().Set(nullptr);
    }
    engine::ServiceRegistry::Of(GetWorld()).Clear<GameMain>(this);
}

void GameMain::OnApplicationFocus(bool focus) {
    // Only on the way back, and only in the menus where the farm's income makes sense to show. A
    // rewarded video takes the focus on a phone: coming back from it is not coming back to the game.
    if (!focus || advertHold_) return;
    if (!screens::IsShown(GetWorld(), "FarmPanel") && !screens::IsShown(GetWorld(), "MainPanel")) return;
    float income = 0.0f;
    int64_t seconds = 0;
    if (Services().GetGameFarm().PickUpOfflineIncome(income, seconds)) OpenOfflinePanel(income, seconds);
}

void GameMain::OpenOfflinePanel(float income, int64_t seconds) {
    BasePanel* panel = UIManager::Instance(GetWorld())->OpenPanel("OfflinePanel");
    if (auto* offline = dynamic_cast<OfflinePanel*>(panel)) offline->SetData(income, float(seconds));
}

engine::Vec2 GameMain::ViewSize() {
    if (!viewSize_) {
        engine::Camera* cam = Services().GameCamera();
        if (!cam) return {0, 0};
        viewSize_ = cam->ViewSize();
    }
    return *viewSize_;
}

void GameMain::ApplyGameConfig() {
    PlayerChoices::ApplyStored(Services().Prefs(), Services().Vibration(), audioMgr.Get());
    SetUpPanel::ApplyDisplayChoices(GetWorld());
}

GameServices& GameMain::Services() const {
    if (!services_) throw std::logic_error("GameMain is used before its creation ran");
    return *services_;
}

void GameMain::ShowCityBackground() {
    GameServices& services = Services();
    const int32_t city = services.Profile().CurCityId();
    if (city == backgroundCity_) return;
    engine::SceneObject* scene = GameSceneObj ? GameSceneObj->Parent() : nullptr;
    if (!scene) return;
    for (engine::SceneObject* holder : scene->Children()) {
        if (holder->Name() != "Background") continue;
        // A scene authored with a background of its own keeps it until the city first changes.
        if (backgroundCity_ < 0 && !holder->Children().empty()) {
            backgroundCity_ = city;
            return;
        }
        for (engine::SceneObject* old : std::vector<engine::SceneObject*>(holder->Children())) old->Destroy();
        const std::string& path = services.GetCurCity().BGPrefabPath;
        if (!path.empty()) engine::TemplateLibrary::Of(GetWorld()).Instantiate(path, holder);
        backgroundCity_ = city;
        return;
    }
}

void GameMain::OnProfileChanged() {
    if (services_ && services_->Profile().CurCityId() != backgroundCity_ && backgroundCity_ >= 0) ShowCityBackground();
}

void GameMain::OnCarSkinApplied() {
    CreateCarObj(Services().GetCurCarSkin());
}

void GameMain::CreateCarObj(const CarSkin& carSkin) {
    engine::SceneObject* root = CarRoot.Get();
    if (!root) return;
    for (engine::SceneObject* child : root->Children()) child->Destroy();
    engine::TemplateLibrary::Of(GetWorld()).Instantiate(carSkin.CarPerfab, root);
}

PlayFieldLayout GameMain::LayOutPlayField() {
    PlayFieldLayout layout = PlayFieldLayout::Compute(ViewSize(), Services().GetGameSetting());
    if (engine::SceneObject* field = GameSceneObj.Get()) {
        if (auto* l = field->Find("FailureFence/FailureFenceObj_L")) l->SetPosition(layout.failureFenceLeft);
        if (auto* r = field->Find("FailureFence/FailureFenceObj_R")) r->SetPosition(layout.failureFenceRight);
        if (auto* s = field->Find("SpawnPoint")) s->SetPosition(layout.spawnPoint);
    }
    if (engine::SceneObject* car = CarRoot.Get()) car->SetPosition(layout.carRoot);
    return layout;
}

}  // namespace pellorin
