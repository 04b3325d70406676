#pragma once
// Shared pieces of the render tests: a temporary asset folder with hand-written sprites, a headless
// render system on a 540 × 960 target with a camera of orthographic size 8 (60 px per world unit),
// and a log catcher.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace render_test {

using namespace engine;

// A fresh folder under the system temp dir, removed at the end.
struct TempAssets {
    std::filesystem::path dir;
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-render-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        dir = made;
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

inline std::string SolidSvg(const std::string& fill, int w = 64, int h = 64) {
    return "<?xml version=\"1.0\"?>\n<!-- test sprite -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "viewBox=\"0 0 " +
           std::to_string(w) + " " + std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>\n";
}

// Left half red, right half green: shows mirroring and rotation.
inline std::string HalvesSvg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">"
           "<rect x=\"0\" y=\"0\" width=\"32\" height=\"64\" fill=\"#ff0000\"/>"
           "<rect x=\"32\" y=\"0\" width=\"32\" height=\"64\" fill=\"#00ff00\"/></svg>";
}

// Collects log lines at or above a level while alive, with the stderr sink quiet.
struct LogCatcher {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int sink;
    LogCatcher() {
        sink = log::AddSink([this](LogLevel l, const std::string& m) { lines.emplace_back(l, m); });
        log::SetStderrEnabled(false);
    }
    ~LogCatcher() {
        log::SetStderrEnabled(true);
        log::RemoveSink(sink);
    }
    int Count(LogLevel level) const { return Count(level, ""); }
    int Count(LogLevel level, const std::string& part) const {
        int n = 0;
        for (auto& [l, m] : lines)
            if (l == level && m.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Expects a pixel near an 8-bit colour (software rasterising and blending round a little).
inline void ExpectPixel(const FrameImage& img, int x, int y, int r, int g, int b, int tolerance = 3) {
    Color c = img.At(x, y);
    EXPECT_NEAR(c.r * 255.0f, r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(c.g * 255.0f, g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(c.b * 255.0f, b, tolerance) << "blue at " << x << "," << y;
}

class HeadlessScene : public ::testing::Test {
  protected:
    static constexpr float kPpu = 60.0f;  // 960 px / (2 × 8)

    void SetUp() override {
        assets.Write("sprites/red.svg", SolidSvg("#ff0000"));
        assets.Write("sprites/white.svg", SolidSvg("#ffffff"));
        assets.Write("sprites/halves.svg", HalvesSvg());
        render = world.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
        RenderConfig cfg;
        cfg.backend = RenderBackend::Headless;
        render->Init(cfg);
        auto* camObj = world.CreateObject("Main Camera");
        camObj->SetTag(Camera::kMainCameraTag);
        camera = camObj->AddComponent<Camera>();
        camera->SetOrthographicSize(8.0f);
        camera->SetBackgroundColor(Color{0, 0, 1, 1});
    }

    SpriteRenderer* AddSprite(const std::string& name, const std::string& path, Vec2 pos,
                              Vec2 size = {1, 1}) {
        auto* o = world.CreateObject(name);
        o->SetPosition(pos);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(path);
        s->SetSize(size);
        return s;
    }

    // World point to viewport pixel for the fixture's camera at the origin.
    static int PxX(float wx) { return int(270.0f + wx * kPpu); }
    static int PxY(float wy) { return int(480.0f - wy * kPpu); }

    FrameImage Frame() {
        FrameImage img;
        auto err = render->Capture(img);
        EXPECT_FALSE(err.has_value()) << err.value_or("");
        return img;
    }

    TempAssets assets;
    World world;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

}  // namespace render_test
