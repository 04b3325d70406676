#include "game/screens/lessons/StoryPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/ui/UIMaskMgr.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

// Where a picture or caption is: its local X and its alpha.
struct Place {
    float x;
    float alpha;
};

class StoryScreen : public MenusFixture {
  protected:
    // The very first run: the story opens over the main screen and plays from its first frame.
    StoryPanel* BootFirstRun() {
        firstRun = true;
        Boot();
        elapsed = 0;
        Run(1);
        return Story();
    }
    StoryPanel* Story() { return Ui().IsShown("StoryPanel") ? Ui().GetShownPanel<StoryPanel>() : nullptr; }
    // Frames of real time since the boot.
    void Run(int frames) {
        Frames(frames);
        elapsed += frames;
    }
    void RunTo(double seconds) { Run(int(std::lround(seconds * 60.0)) - elapsed); }

    static Place Of(engine::UiGraphic* g) {
        return {g->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition().x, g->Alpha()};
    }
    Place Picture(int i) { return Of(Story()->imgMovie[size_t(i)].Get()); }
    Place Caption(int i) { return Of(Story()->TxtContent[size_t(i)].Get()); }
    float ScreenAlpha() { return Story()->Owner().GetComponent<engine::CanvasGroup>()->Alpha(); }

    // What the store holds under PlayStory: nothing, or the integer stored.
    std::optional<int32_t> Stored() {
        auto v = pellorin::GameServices::Of(World()).Prefs().Store().Get(pellorin::GameServices::Of(World()).Prefs().KeyText(PersistenceKey::PlayStory));
        if (!v) return std::nullopt;
        EXPECT_TRUE(std::holds_alternative<int32_t>(*v)) << "PlayStory is stored as an integer";
        return std::holds_alternative<int32_t>(*v) ? std::optional<int32_t>(std::get<int32_t>(*v)) : -1;
    }
    bool Tap() { return Press("StoryPanel", "BtnBG"); }

    int elapsed = 0;
};

// `slack` frames of time either way: each step starts in the frame the one before it ended, so the
// story may run up to a frame ahead per step; 1/60 of a one-second move per frame.
void ExpectPlace(Place got, float x, float alpha, int slack, const std::string& what) {
    EXPECT_NEAR(got.x, x, 1069.0f / 60.0f * (float(slack) + 0.5f)) << what;
    EXPECT_NEAR(got.alpha, alpha, (float(slack) + 0.5f) / 60.0f) << what;
}

TEST_F(StoryScreen, WithoutTapsTheFourPicturesPlayFor25SecondsThenTheStoryIsMarkedSeenAndCloses) {
    StoryPanel* story = BootFirstRun();
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    const float x = story->xpos;
    ASSERT_FLOAT_EQ(x, 1069.0f);
    // Everything waits off screen and transparent at first.
    for (int i = 0; i < StoryPanel::kPictures; ++i) {
        EXPECT_NEAR(std::fabs(Picture(i).x), x, 20.0f) << "picture " << i + 1;
        EXPECT_NEAR(std::fabs(Caption(i).x), x, 20.0f) << "caption " << i + 1;
        EXPECT_LT(Caption(i).alpha, 0.05f);
    }

    // At each time: where pictures and captions 1..4 are (linear moves and fades of one second).
    struct Check {
        double t;
        std::array<Place, 4> pictures;
        std::array<Place, 4> captions;
    };
    const float h = x / 2;
    const std::vector<Check> timeline = {
        {0.5, {{{-h, 0.5f}, {-x, 0}, {-x, 0}, {x, 0}}}, {{{h, 0.5f}, {x, 0}, {x, 0}, {-x, 0}}}},
        {3.5, {{{0, 1}, {-x, 0}, {-x, 0}, {x, 0}}}, {{{0, 1}, {x, 0}, {x, 0}, {-x, 0}}}},
        {6.5, {{{h, 0.5f}, {-h, 0.5f}, {-x, 0}, {x, 0}}}, {{{-h, 0.5f}, {h, 0.5f}, {x, 0}, {-x, 0}}}},
        {9.5, {{{x, 0}, {0, 1}, {-x, 0}, {x, 0}}}, {{{-x, 0}, {0, 1}, {x, 0}, {-x, 0}}}},
        {12.5, {{{x, 0}, {h, 0.5f}, {-h, 0.5f}, {x, 0}}}, {{{-x, 0}, {-h, 0.5f}, {h, 0.5f}, {-x, 0}}}},
        {15.5, {{{x, 0}, {x, 0}, {0, 1}, {x, 0}}}, {{{-x, 0}, {-x, 0}, {0, 1}, {-x, 0}}}},
        // The last change runs the other way round.
        {18.5, {{{x, 0}, {x, 0}, {-h, 0.5f}, {h, 0.5f}}}, {{{-x, 0}, {-x, 0}, {h, 0.5f}, {-h, 0.5f}}}},
        {21.5, {{{x, 0}, {x, 0}, {-x, 0}, {0, 1}}}, {{{-x, 0}, {-x, 0}, {x, 0}, {0, 1}}}},
    };
    for (const Check& c : timeline) {
        RunTo(c.t);
        // The checks fall one per step from the first: the steps begun so far.
        const int stepsBefore = int(c.t / 3.0) + 1;
        ASSERT_NE(Story(), nullptr) << "closed early, at " << c.t << " s";
        for (int i = 0; i < 4; ++i) {
            ExpectPlace(Picture(i), c.pictures[size_t(i)].x, c.pictures[size_t(i)].alpha, stepsBefore,
                        "picture " + std::to_string(i + 1) + " at " + std::to_string(c.t) + " s");
            ExpectPlace(Caption(i), c.captions[size_t(i)].x, c.captions[size_t(i)].alpha, stepsBefore,
                        "caption " + std::to_string(i + 1) + " at " + std::to_string(c.t) + " s");
        }
        EXPECT_FLOAT_EQ(ScreenAlpha(), 1.0f);
        EXPECT_FALSE(Stored()) << "marked seen already at " << c.t << " s";
    }

    // The last 5-second hold ends at 24 s: the story is marked seen, then fades for a second and
    // closes 25 s after it began (give or take a frame per step).
    RunTo(23.75);
    EXPECT_FALSE(Stored());
    ASSERT_NE(Story(), nullptr);
    int seenAt = 0;
    while (Story() && elapsed < 26 * 60) {
        if (!seenAt && Stored()) {
            seenAt = elapsed;
            EXPECT_GT(ScreenAlpha(), 0.95f) << "marked seen before the fade";
        }
        if (ScreenAlpha() < 1.0f) {
            EXPECT_EQ(Stored(), 0) << "fading before it was marked seen";
        }
        Run(1);
    }
    EXPECT_NEAR(seenAt, 24 * 60, 9);
    EXPECT_NEAR(elapsed, 25 * 60, 9);
    EXPECT_FALSE(Ui().IsShown("StoryPanel"));
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_EQ(Stored(), 0);
}

TEST_F(StoryScreen, TapsSkipEachStepButNotInTheFirstSecondAndTheStoryIsMarkedSeenBeforeItFades) {
    StoryPanel* story = BootFirstRun();
    ASSERT_NE(story, nullptr);
    const float x = story->xpos;
    RunTo(0.5);
    // A tap in the first second does nothing: the first picture is still on its way in.
    Tap();
    Run(1);
    EXPECT_NEAR(Picture(0).x, -x / 2, 40.0f);
    RunTo(0.9);
    Tap();
    Run(1);
    EXPECT_NEAR(Picture(0).x, -x / 10, 40.0f);

    RunTo(1.5);
    // Each tap ends the running step at once (a hold, or a change that jumps to its end) and starts
    // the next: picture k (0-based) is in after tap 2k.
    for (int tap = 1; tap <= 6; ++tap) {
        ASSERT_TRUE(Tap()) << "tap " << tap;
        if (tap % 2 == 0) {
            const int in = tap / 2;
            EXPECT_FLOAT_EQ(Picture(in).x, 0.0f) << "tap " << tap;
            EXPECT_FLOAT_EQ(Picture(in).alpha, 1.0f) << "tap " << tap;
            EXPECT_FLOAT_EQ(Caption(in).alpha, 1.0f) << "tap " << tap;
            EXPECT_FLOAT_EQ(Picture(in - 1).alpha, 0.0f) << "tap " << tap;
            EXPECT_FLOAT_EQ(std::fabs(Picture(in - 1).x), x) << "tap " << tap;
            EXPECT_FLOAT_EQ(Caption(in - 1).alpha, 0.0f) << "tap " << tap;
        }
        Run(1);
        EXPECT_FALSE(Stored()) << "tap " << tap;
    }
    EXPECT_FLOAT_EQ(Picture(3).x, 0.0f);

    // Tap 7 ends the last hold: the story is marked seen as the last step begins, before its fade.
    ASSERT_TRUE(Tap());
    EXPECT_FLOAT_EQ(ScreenAlpha(), 1.0f);
    Run(1);
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(Stored(), 0);
    EXPECT_LT(ScreenAlpha(), 1.0f);
    EXPECT_GT(ScreenAlpha(), 0.9f);
    // The last tap ends the fade at once and closes the story.
    ASSERT_TRUE(Tap());
    EXPECT_FALSE(Ui().IsShown("StoryPanel"));
    Run(1);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
}

TEST_F(StoryScreen, QuittingDuringTheStoryPlaysItAgainOnTheNextStartAndASeenStoryNever) {
    ASSERT_NE(BootFirstRun(), nullptr);
    RunTo(20);
    app.reset();

    ASSERT_NE(BootFirstRun(), nullptr) << "the story was not marked seen, so it plays again";
    EXPECT_FALSE(Stored());
    RunTo(1.5);
    while (Story() && elapsed < 60 * 30) {
        Tap();
        Run(1);
    }
    EXPECT_EQ(Stored(), 0);
    app.reset();

    // The next start opens no story (the first farm lesson, still to come, takes the player to the
    // farm).
    Boot();
    Run(2);
    EXPECT_FALSE(Ui().IsShown("StoryPanel"));
    EXPECT_TRUE(Ui().IsShown("FarmPanel") || Ui().IsShown("MainPanel"));
}

TEST_F(StoryScreen, TheStoryCoversThePopUpTheMainScreenOpensWithItAndDoesNotDimWhenItFades) {
    // A new player's main screen opens its first lesson at the same moment the story opens.
    ASSERT_NE(BootFirstRun(), nullptr);
    NewTutorialPanel* overlay = NewTutorialPanel::Shown(World());
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(MainLessonShown(), 1);
    const int32_t page = overlay->index;
    RunTo(1.5);

    auto* ui = World().GetSubsystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    engine::SceneObject* lessonButton = overlay->BtnBG ? &overlay->BtnBG->Owner() : nullptr;
    ASSERT_NE(lessonButton, nullptr);
    engine::UiGraphic* top = ui->Raycast(*ui->ScreenCenterOf(lessonButton));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->Owner().IsChildOf(&Story()->Owner())) << "on top: " << top->Owner().Path();

    // A tap there skips the story's hold; the lesson below does not hear it.
    ui->Click(lessonButton);
    Run(1);
    EXPECT_EQ(overlay->index, page);
    EXPECT_EQ(MainLessonShown(), 1);
    Run(30);
    EXPECT_GT(Picture(1).x, -Story()->xpos + 100.0f) << "the second picture is on its way in";

    // While the story fades out, nothing dark shows through it.
    while (Story() && !Stored()) {
        Tap();
        Run(1);
    }
    ASSERT_NE(Story(), nullptr);
    engine::SceneObject* mask = UIMaskMgr::instance(World())->MaskPanel();
    if (mask && mask->ActiveInHierarchy()) {
        auto* image = mask->GetComponent<engine::UiImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    }
}

}  // namespace
}  // namespace pellorin::testing
