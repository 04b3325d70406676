#pragma once
// A headless world for the UI framework: render system (headless), UI system, tweens and the template
// library over the real assets folder with the main canvas built from its template. The UI settings
// are the authored ones plus small probe panels (one per show mode and form type) that write what
// happens to them into a journal. Any exception the engine catches fails the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/SettingsLoader.h"
#include "game/services/SettingManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskMgr.h"
#include "game/ui/UiGameComponents.h"

namespace ui_game_test {

// What the probe panels did, one entry per call: "Init A", "Open A", "Refresh A", "Freeze A", "Close A".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

class ProbePanel : public pellorin::BasePanel {
  public:
    void InitPanel() override { Note("Init"); }
    void Open() override {
        Note("Open");
        BasePanel::Open();
    }
    void Freeze() override { Note("Freeze"); }
    void Close() override {
        Note("Close");
        BasePanel::Close();
    }
    void RefreshPanel() override { ++refreshes; }
    int refreshes = 0;

  private:
    void Note(const char* what) { Journal().push_back(std::string(what) + " " + Owner().Name()); }
};

// A probe listed under its own class name, for the typed calls.
class TypedProbePanel : public ProbePanel {};

struct Probe {
    const char* name;
    pellorin::UIFormType formType;
    pellorin::UIFormsShowMode showMode;
    pellorin::UIFormLucenyType lucenyType;
};

using FT = pellorin::UIFormType;
using SM = pellorin::UIFormsShowMode;
using LT = pellorin::UIFormLucenyType;

inline const std::vector<Probe>& Probes() {
    static const std::vector<Probe> probes = {
        {"N1", FT::Normal, SM::Normal, LT::Lucency},
        {"N2", FT::Normal, SM::Normal, LT::Lucency},
        {"F1", FT::Fixed, SM::Normal, LT::Lucency},
        {"R1", FT::Normal, SM::ReverseChange, LT::Lucency},
        {"R2", FT::Normal, SM::ReverseChange, LT::Lucency},
        {"H1", FT::Normal, SM::HideOther, LT::Lucency},
        {"PL", FT::PopUp, SM::Normal, LT::Lucency},
        {"PM", FT::PopUp, SM::Normal, LT::MiddleLucency},
        {"PW", FT::PopUp, SM::Normal, LT::LowLucency},
        {"PP", FT::PopUp, SM::Normal, LT::Pentrate},
        {"TypedProbePanel", FT::Normal, SM::Normal, LT::Lucency},
    };
    return probes;
}

// Probe templates in a folder of their own; the models name them by absolute path, which resolves as
// itself below any asset root.
class ProbeTemplates {
  public:
    ProbeTemplates() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-uigame-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = buf.data();
        for (const Probe& p : Probes()) {
            const char* type = std::string(p.name) == "TypedProbePanel" ? "TypedProbePanel" : "ProbePanel";
            std::ofstream(dir_ / (std::string(p.name) + ".json"))
                << R"({"name": ")" << p.name << R"(", "components": [)"
                << R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
                << R"({"type": ")" << type << R"("}]})";
        }
    }
    ~ProbeTemplates() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / (name + ".json")).string(); }

  private:
    std::filesystem::path dir_;
};

inline const engine::AssetRoot& Assets() {
    static const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    return assets;
}

// The authored UI settings followed by the probes.
inline std::shared_ptr<const pellorin::UIPrefabSetting> TestSetting(const ProbeTemplates& probes) {
    auto authored = pellorin::LoadUIPrefabSetting(Assets(), pellorin::SettingsFiles::UIPrefabSetting());
    auto setting = std::make_shared<pellorin::UIPrefabSetting>(*authored);
    for (const Probe& p : Probes()) {
        pellorin::UIPrefabModel m;
        m.prefabName = p.name;
        m.prefabPath = probes.PathOf(p.name);
        m.formType = p.formType;
        m.showMode = p.showMode;
        m.lucenyType = p.lucenyType;
        setting->models.push_back(m);
    }
    return setting;
}

// Log lines at warning level and above while alive, with stderr quiet.
class LogLines {
  public:
    LogLines() {
        engine::log::SetStderrEnabled(false);
        sink_ = engine::log::AddSink([this](engine::LogLevel l, const std::string& m) {
            if (l >= engine::LogLevel::Warning) lines.push_back(m);
        });
    }
    ~LogLines() {
        engine::log::RemoveSink(sink_);
        engine::log::SetStderrEnabled(true);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int sink_;
};

class UiGameFixture : public ::testing::Test {
  protected:
    UiGameFixture() {
        engine::RegisterUiComponents(registry);
        pellorin::RegisterUiGameComponents(registry);
        registry.Register<ProbePanel>("ProbePanel");
        registry.Register<TypedProbePanel>("TypedProbePanel");
        render = world.AddSubsystem<engine::RenderSystem>(Assets());
        render->Init({.backend = engine::RenderBackend::Headless, .width = 540, .height = 960});
        ui = world.AddSubsystem<engine::UiSystem>();
        ui->Attach();
        tweens = world.AddSubsystem<engine::TweenSystem>();
        library = world.AddSubsystem<engine::TemplateLibrary>(Assets(), &registry);

        canvas = library->Instantiate("templates/ui/MainCanvas.json");
        // Where GameMain takes the UI settings from; never started, it needs nothing else here.
        engine::SceneObject* settings = world.CreateObject("Settings");
        settings->SetActive(false);
        settings->AddComponent<pellorin::SettingManager>()->UIPrefabSetting = TestSetting(probes);
        Journal().clear();
    }
    ~UiGameFixture() override {
        EXPECT_EQ(world.CaughtExceptions(), 0) << Joined(log.lines);
        Journal().clear();
    }

    pellorin::UIManager& Mgr() { return *pellorin::UIManager::Instance(world); }
    engine::SceneObject* Mask() const { return canvas->FindDeep(pellorin::UIMaskMgr::kMaskName); }
    engine::SceneObject* Layer(const char* name) const { return canvas->Find(name); }
    // Frames of 1/60 s of real time.
    void Frames(int n) { world.StepFrames(n); }

    LogLines log;
    ProbeTemplates probes;
    engine::ComponentRegistry registry;
    engine::World world;
    engine::RenderSystem* render = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::TweenSystem* tweens = nullptr;
    engine::TemplateLibrary* library = nullptr;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace ui_game_test
