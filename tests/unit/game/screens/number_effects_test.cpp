/*
 * Checks the two-digit number effects of the HUD, from their templates to their removal. Each test
 * builds an effect from its template in a small world without a game, gives it numbers through
 * SetCombo and steps frames to let its tweens and close timer run. The digits are read back from
 * the image sprites. The later tests follow CloseDelay: repeated calls push the end back, a pause
 * stops the wait, and destroying the effect removes the timer.
 */
#include "game/screens/hud/NumberEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "game/screens/hud/HudComponents.h"
#include "game/services/TimerObj.h"

namespace {

using pellorin::ComboVFX;
using pellorin::NumberEffect;

// A new world is made for each test, but the component registry is global to the process. The
// static flag therefore keeps the component types from being registered again by the second and
// later tests.
class NumberEffectTest : public ::testing::Test {
  protected:
    NumberEffectTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterUiComponents(engine::ComponentRegistry::Global());
            pellorin::RegisterHudComponents(engine::ComponentRegistry::Global());
        }
        // Create reaches the library through the world, so it has to be added before any effect is
        // made; the tween system drives the pop and the pulse.
        world.AddSubsystem<engine::TemplateLibrary>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
        world.AddSubsystem<engine::TweenSystem>();
    }
    // Returns null when the template gives no object or the object has no NumberEffect, so callers
    // check it first. The world owns the effect.
    NumberEffect* Create(const std::string& path = "templates/effects/ComboVFX.json") {
        engine::SceneObject* o = engine::TemplateLibrary::Of(world).Instantiate(path);
        return o ? o->GetComponent<NumberEffect>() : nullptr;
    }
    // Turns an image into something easy to compare: "(none)" without an image, "-" when it is
    // disabled, else the digit in its sprite name. The digit is the fifth character from the end
    // because ".svg" takes the last four, so an enabled image needs a name at least that long.
    static std::string Shown(const engine::Ref<engine::UiImage>& image) {
        if (!image) return "(none)";
        if (!image->Enabled()) return "-";
        const std::string& s = image->Sprite();
        return s.substr(s.size() - 5, 1);  // ".../num-7.svg" -> "7"
    }
    engine::World world;
};

TEST_F(NumberEffectTest, BothTemplatesFindTheirDigitsAndEveryDigitSprite) {
    for (const char* path : {"templates/effects/ComboVFX.json", "templates/effects/PerfectVFX.json"}) {
        NumberEffect* fx = Create(path);
        ASSERT_NE(fx, nullptr) << path;
        EXPECT_TRUE(fx->imgNum01 && fx->imgNum02 && fx->numRoot) << path;
        for (int d = 0; d < 10; ++d)
            EXPECT_EQ(fx->GetNumImage(d), "sprites/hud/num-" + std::to_string(d) + ".svg") << path;
        // 10 is one past the last digit, so no sprite may be given for it.
        EXPECT_EQ(fx->GetNumImage(10), "");
    }
    // The second template must build the derived type, not just a plain NumberEffect.
    EXPECT_NE(dynamic_cast<pellorin::PerfectVFX*>(Create("templates/effects/PerfectVFX.json")), nullptr);
}

// The digits are limited to 0 to 99 while combo keeps the value it was given: 123 is stored as 123
// and shown as 99, -4 is shown as 00, and 7 gets a leading zero.
TEST_F(NumberEffectTest, TwoDigitsShowTheNumberUpTo99) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    const struct {
        int value;
        const char* tens;
        const char* units;
    } cases[] = {{7, "0", "7"}, {12, "1", "2"}, {0, "0", "0"}, {99, "9", "9"},
                 {100, "9", "9"}, {123, "9", "9"}, {-4, "0", "0"}};
    for (const auto& c : cases) {
        fx->SetCombo(c.value);
        EXPECT_EQ(fx->combo, c.value);
        EXPECT_EQ(Shown(fx->imgNum01), c.tens) << c.value;
        EXPECT_EQ(Shown(fx->imgNum02), c.units) << c.value;
    }
}

// With the sprite of digit 3 taken away, 13 shows its 1 and a blank, and 33 shows two blanks.
// Going on to 14 proves that a blanked image is switched on again.
TEST_F(NumberEffectTest, AMissingDigitSpriteLeavesThatDigitBlank) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    fx->atlas[3] = "";
    fx->SetCombo(13);
    EXPECT_EQ(Shown(fx->imgNum01), "1");
    EXPECT_EQ(Shown(fx->imgNum02), "-");
    fx->SetCombo(33);
    EXPECT_EQ(Shown(fx->imgNum01), "-");
    EXPECT_EQ(Shown(fx->imgNum02), "-");
    fx->SetCombo(14);
    EXPECT_EQ(Shown(fx->imgNum02), "4");
}

// Two scales are at work: the owner's for the pop when the effect appears, and numRoot's for the
// pulse at a new number. Both must settle exactly, or the sizes would creep with each refresh.
TEST_F(NumberEffectTest, PopsInAndPulsesItsDigitsAtEveryNumber) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    world.StepFrames(1);
    auto* group = fx->Owner().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(fx->Owner().LocalScale().x, fx->normalScale);
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(fx->Owner().LocalScale().x, fx->normalScale);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(fx->numRoot->LocalScale().x, 1.0f);
    fx->SetCombo(5);
    world.StepFrames(1);
    EXPECT_GT(fx->numRoot->LocalScale().x, 1.2f);
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(fx->numRoot->LocalScale().x, 1.0f);
}

// The calls fall at 0, 0.5 and 1.0 s and the loop ends at 1.5 s. The first delay would have run
// out at 1.0 s, so an effect still open shows that each call restarts the wait.
TEST_F(NumberEffectTest, RefreshesKeepOneEffectThatClosesOnceAfterTheLastDelay) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    engine::Ref<NumberEffect> ref(fx);
    int handled = 0, laterHandler = 0;
    // Three refreshes 0.5 s apart, each asking for 1 s.
    for (int i = 0; i < 3; ++i) {
        fx->SetCombo(2 + i);
        // The handler of the first call is counted apart from the later ones, because a refresh
        // moves the closing time but keeps the first handler.
        fx->CloseDelay(1.0f, [&, i] { (i == 0 ? handled : laterHandler)++; });
        world.StepFrames(30);
    }
    EXPECT_TRUE(ref);
    EXPECT_FALSE(fx->IsClosing());
    world.StepFrames(24);  // 0.9 s after the last refresh
    EXPECT_FALSE(fx->IsClosing());
    EXPECT_EQ(handled, 0);
    // Twelve more frames make it 1.1 s after the last refresh, just past the delay of 1 s.
    world.StepFrames(12);
    EXPECT_TRUE(fx->IsClosing());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(laterHandler, 0);
    // It shrinks for closeDuration and is gone after it.
    world.StepFrames(int(fx->closeDuration * 60.0f) + 3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(world.FindDeep("TimerObj"), nullptr);
}

// The 120 frames at time scale 0 are far longer than the delay of 0.5 s, so the wait must count
// game time and not frames.
TEST_F(NumberEffectTest, TheCloseDelayWaitsWhileTheGameIsPaused) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    engine::Ref<NumberEffect> ref(fx);
    int handled = 0;
    fx->SetCombo(3);
    fx->CloseDelay(0.5f, [&] { ++handled; });
    world.SetTimeScale(0.0f);
    world.StepFrames(120);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(ref);
    world.SetTimeScale(1.0f);
    world.StepFrames(60);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(ref);
}

// The timer is a scene object of its own, so it has to be removed together with the effect. Left
// behind, it would run the handler for an effect that is gone.
TEST_F(NumberEffectTest, DestroyingTheEffectTakesItsCloseTimerAlong) {
    NumberEffect* fx = Create();
    ASSERT_NE(fx, nullptr);
    int handled = 0;
    fx->CloseDelay(0.5f, [&] { ++handled; });
    world.StepFrames(1);
    ASSERT_NE(world.FindDeep("TimerObj"), nullptr);
    fx->Owner().Destroy();
    world.StepFrames(60);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(world.FindDeep("TimerObj"), nullptr);
}

}  // namespace
