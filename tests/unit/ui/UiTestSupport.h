/*
 * Lets a test build a UI tree in code and drive it with pointer events. SetUp must run first,
 * because the pointer helpers send their events straight to the UiSystem that it adds to the
 * world. The builders stack: a button is an image with a Button on the same object, and an image
 * is a rectangle with a UiImage. The temporary folder and the log catcher do their cleanup in
 * their destructors, so their effect ends with the scope that holds them.
 */
#pragma once
// Shared pieces of the UI tests: a world with a UI system on a fixed viewport, builders for canvases
// and rectangles, a temporary asset folder and a log catcher.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace ui_test {

using namespace engine;

// Owns a freshly made folder and deletes it with its contents at the end of the scope. Pass it by
// reference, since the destructor of a copy would delete the same folder.
struct TempDir {
    std::filesystem::path dir;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-ui-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer; the copied
        // range leaves out the terminating null, which is added by hand.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        dir = made;
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        // An ofstream creates no folders, so for "a/b.svg" the folder "a" has to be made first.
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

inline std::string SolidSvg(const std::string& fill, int w = 64, int h = 64) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>\n";
}

// Collects log lines while alive, with the stderr sink quiet.
struct LogCatcher {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int sink;
    LogCatcher() {
        // The sink keeps this object's address, so the destructor must remove it before lines is
        // gone.
        sink = log::AddSink([this](LogLevel l, const std::string& m) { lines.emplace_back(l, m); });
        log::SetStderrEnabled(false);
    }
    ~LogCatcher() {
        log::SetStderrEnabled(true);
        log::RemoveSink(sink);
    }
    // Counts exact matches only; lines of more severe levels are not included.
    int Count(LogLevel level) const {
        int n = 0;
        for (auto& [l, m] : lines)
            if (l == level) ++n;
        return n;
    }
};

struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
  protected:
    // A derived fixture with its own SetUp must call this one, or ui stays null.
    void SetUp() override {
        ui = world.AddSubsystem<UiSystem>();
        ui->SetViewportSize({540, 960});
    }

    SceneObject* MakeCanvas(const std::string& name = "Canvas") {
        auto* o = world.CreateObject(name);
        o->AddComponent<Canvas>();
        o->AddComponent<RectTransform>();
        return o;
    }

    SceneObject* MakeRect(const std::string& name, SceneObject* parent, const RectSpec& s = {}) {
        auto* o = world.CreateObject(name, parent);
        auto* t = o->AddComponent<RectTransform>();
        t->SetAnchors(s.anchorMin, s.anchorMax);
        t->SetPivot(s.pivot);
        t->SetSizeDelta(s.size);
        t->SetAnchoredPosition(s.position);
        return o;
    }

    // A rectangle with a raycast-target image.
    UiImage* MakeImage(const std::string& name, SceneObject* parent, const RectSpec& s = {}) {
        return MakeRect(name, parent, s)->AddComponent<UiImage>();
    }

    Button* MakeButton(const std::string& name, SceneObject* parent, const RectSpec& s = {}) {
        auto* img = MakeImage(name, parent, s);
        return img->Owner().AddComponent<Button>();
    }

    // Press and release through the UI's pointer entry, as Input would deliver them.
    bool Down(Vec2 p, PointerId id = 0) { return ui->HandlePointer({PointerEvent::Kind::Down, id, p}); }
    void Move(Vec2 p, PointerId id = 0) { ui->HandlePointer({PointerEvent::Kind::Move, id, p}); }
    void Up(Vec2 p, PointerId id = 0) { ui->HandlePointer({PointerEvent::Kind::Up, id, p}); }

    World world;
    UiSystem* ui = nullptr;
};

}  // namespace ui_test
