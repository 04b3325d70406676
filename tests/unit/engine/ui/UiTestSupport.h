#pragma once
// Shared pieces of the UI tests: a world with a UI system on a fixed viewport, builders for canvases
// and rectangles, a temporary asset folder and a log catcher.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "tests/unit/engine/render/RenderTestSupport.h"

namespace ui_test {

using namespace engine;

// The temporary folder, test sprite and log catcher are the render tests' own.
using TempDir = render_test::TempAssets;
using render_test::LogCatcher;
using render_test::SolidSvg;

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
  protected:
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

    SceneObject* MakeRect(const std::string& name, SceneObject* parent, const RectLayout& s = {}) {
        auto* o = world.CreateObject(name, parent);
        auto* t = o->AddComponent<RectTransform>();
        t->SetAnchors(s.anchorMin, s.anchorMax);
        t->SetPivot(s.pivot);
        t->SetSizeDelta(s.size);
        t->SetAnchoredPosition(s.position);
        return o;
    }

    // A rectangle with a raycast-target image.
    UiImage* MakeImage(const std::string& name, SceneObject* parent, const RectLayout& s = {}) {
        return MakeRect(name, parent, s)->AddComponent<UiImage>();
    }

    Button* MakeButton(const std::string& name, SceneObject* parent, const RectLayout& s = {}) {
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
