/*
 * Follows frames through the render system: from the letterboxed viewport, through world sprites
 * and overlay passes, to captured pixels and saved pictures. Headless tests draw when a frame is
 * requested or captured and compare pixels. Window tests run on SDL's dummy driver and mostly read
 * the system's counters, which tell frames drawn anew, drawn in part or left as they were. A
 * system has to be initialised before it can draw, and shut down before it can be initialised
 * again.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/unit/engine/render/RenderTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using namespace render_test;

TEST(Letterbox, KeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        PixelRect want;
    };
    // The largest 9:16 box that fits, with the rest split evenly. In 1000 × 960 the width is 960 ×
    // 9 / 16 = 540 and the bars are (1000 - 540) / 2 = 230. In 1920 × 1080 the width of 607.5 is
    // rounded to 608, and in 541 × 960 the half pixel left over is dropped, giving x = 0. A window
    // of no width gives an empty box.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},    {1080, 1920, {0, 0, 1080, 1920}},  {1000, 960, {230, 0, 540, 960}},
        {540, 1200, {0, 120, 540, 960}}, {1920, 1080, {656, 0, 608, 1080}}, {541, 960, {0, 0, 540, 960}},
        {0, 960, {0, 0, 0, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        PixelRect got = LetterboxViewport(c.w, c.h, 9, 16);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

using HeadlessFrames = HeadlessScene;

TEST_F(HeadlessFrames, DrawsOnlyWhenAsked) {
    world.StepFrames(5);
    EXPECT_EQ(render->FramesDrawn(), 0);
    // A request is good for one frame: of the three steps that follow, the first draws and clears
    // it.
    render->RequestFrame();
    world.StepFrames(3);
    EXPECT_EQ(render->FramesDrawn(), 1);
    EXPECT_FALSE(render->FrameRequested());
}

TEST_F(HeadlessFrames, ScreenshotWritesAPngOfTheViewport) {
    AddSprite("Square", "sprites/red.svg", {0, 0});
    std::filesystem::path file = assets.dir / "shot.png";
    auto err = render->Screenshot(file);
    ASSERT_FALSE(err.has_value()) << *err;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    // The loader may return another pixel layout. RGBA32 puts the bytes in the order R, G, B, A on
    // each platform, which the indexing below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The middle of the 540 × 960 picture: 480 rows down and 270 pixels of 4 bytes across. The
    // pitch is used for the rows because it can be larger than 540 × 4.
    const uint8_t* centre = static_cast<const uint8_t*>(rgba->pixels) + 480 * rgba->pitch + 270 * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(centre[3], 255);
    const uint8_t* corner = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(corner[2], 255);  // blue background
    SDL_FreeSurface(rgba);
}

TEST_F(HeadlessFrames, ScreenshotIntoAMissingFolderReportsTheError) {
    auto err = render->Screenshot(assets.dir / "no" / "such" / "dir" / "shot.png");
    ASSERT_TRUE(err.has_value());
    // The message has to name the file, so that whoever reads the log can tell which picture was
    // not written.
    EXPECT_NE(err->find("shot.png"), std::string::npos);
}

TEST_F(HeadlessFrames, RequestedScreenshotIsTakenAfterTheFrameUpdates) {
    SpriteRenderer* s = AddSprite("Square", "sprites/red.svg", {0, 0});
    s->SetColor({1, 1, 1, 0});  // hidden now; made visible in this frame's updates
    // Update dereferences s, so the pointer must be set before the first frame is stepped.
    struct Show : Component {
        SpriteRenderer* s;
        void Update() override { s->SetColor(Color::White()); }
    };
    world.CreateObject("Shower")->AddComponent<Show>()->s = s;
    // The outer optional tells whether the callback ran, the inner one carries its error. Empty
    // inside a filled one therefore means the screenshot succeeded. It is captured by reference
    // and must outlive the request.
    std::optional<std::optional<std::string>> result;
    std::filesystem::path file = assets.dir / "later.png";
    render->RequestScreenshot(file, [&](const std::optional<std::string>& e) { result = e; });
    EXPECT_FALSE(std::filesystem::exists(file));
    // The picture is taken in this step, after the updates: a red middle shows that Show had
    // already made the sprite visible. No frame was requested separately, and the screenshot adds
    // just one to the count.
    world.StepFrames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value()) << result->value_or("");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const uint8_t* centre = static_cast<const uint8_t*>(rgba->pixels) + 480 * rgba->pitch + 270 * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    SDL_FreeSurface(rgba);
    EXPECT_EQ(render->FramesDrawn(), 1);
}

// Lower order runs first, and passes of equal order run as they were added. Adding the pass of
// order -5 second, between the two of order 10, tells sorting apart from plain insertion.
TEST_F(HeadlessFrames, OverlayPassesDrawAfterTheWorldInOrder) {
    AddSprite("Square", "sprites/red.svg", {0, 0});
    std::vector<int> ran;
    render->AddOverlayPass(
        [&](RenderContext& ctx) {
            ran.push_back(2);
            ctx.DrawFilledRect({260, 470, 20, 20}, {0, 1, 0, 1});
        },
        10);
    int first = render->AddOverlayPass(
        [&](RenderContext& ctx) {
            ran.push_back(1);
            EXPECT_EQ(ctx.ScreenSize(), Vec2(540, 960));
            // White at half strength turns red (255, 0, 0) into (255, 128, 128) and blue (0, 0,
            // 255) into (128, 128, 255), the values checked below.
            ctx.DrawFilledRect({0, 0, 540, 960}, {1, 1, 1, 0.5f});  // half white over everything
        },
        -5);
    render->AddOverlayPass(
        [&](RenderContext& ctx) {
            ran.push_back(3);
            EXPECT_TRUE(ctx.DrawSprite("sprites/red.svg", Rect{0, 0, 32, 32}, Color::White()));
        },
        10);
    FrameImage img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    ExpectPixel(img, 270, 480, 0, 255, 0);               // the green box over the sprite
    // To the right of the green box, which ends at x = 280, but still on the red sprite.
    ExpectPixel(img, PxX(0.4f), 480, 255, 128, 128, 4);  // half white over red
    ExpectPixel(img, 100, 900, 128, 128, 255, 4);        // half white over the background
    ExpectPixel(img, 16, 16, 255, 0, 0);                 // the overlay's own sprite

    // The handle returned by AddOverlayPass picks out the pass. Without the white layer the
    // background is plain blue again, and the other two keep their order.
    render->RemoveOverlayPass(first);
    ran.clear();
    img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));
    ExpectPixel(img, 100, 900, 0, 0, 255);
}

TEST_F(HeadlessFrames, AFailingDrawIsLoggedAndTheFrameGoesOn) {
    struct Bad : Drawable {
        void Draw(RenderContext&, const Camera&) override { throw std::runtime_error("no paint"); }
    };
    world.CreateObject("Broken")->AddComponent<Bad>();
    // The higher order draws the square after the failing object. Its red pixel below therefore
    // shows that drawing went on after the exception, not merely that something was drawn before
    // it.
    AddSprite("Square", "sprites/red.svg", {0, 0})->SetOrder(1);
    LogCatcher logs;
    FrameImage img = Frame();
    EXPECT_EQ(world.CaughtExceptions(), 1);
    EXPECT_EQ(logs.Count(LogLevel::Exception, "no paint"), 1);
    // The log entry must name the object as well as the error, since the message alone does not
    // say which component failed.
    EXPECT_EQ(logs.Count(LogLevel::Exception, "Broken"), 1);
    ExpectPixel(img, 270, 480, 255, 0, 0);
}

// Goes through the system's states in order: Capture before Init returns an error, a refused
// config leaves the system uninitialised so that a good one can follow, and a second Init throws
// until Shutdown has been called.
TEST(RenderSystemInit, RejectsBadConfigAndDoubleInit) {
    World w;
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot("."));
    FrameImage img;
    EXPECT_TRUE(rs->Capture(img).has_value());  // not initialised yet
    RenderConfig bad;
    bad.width = 0;
    EXPECT_THROW(rs->Init(bad), RenderError);
    EXPECT_FALSE(rs->Initialized());
    rs->Init(RenderConfig{});
    EXPECT_TRUE(rs->Initialized());
    EXPECT_EQ(rs->RendererName(), "software");
    EXPECT_THROW(rs->Init(RenderConfig{}), RenderError);
    rs->Shutdown();
    EXPECT_FALSE(rs->Initialized());
    // Shut down and started again: sprites load again for the new renderer.
    RenderConfig big;
    big.width = 1080;
    big.height = 1920;
    rs->Init(big);
    EXPECT_EQ(rs->ScreenSize(), Vec2(1080, 1920));
    EXPECT_FALSE(rs->Capture(img).has_value());
    EXPECT_EQ(img.width, 1080);
}

// The window backend on SDL's dummy video driver: no display needed.
TEST(RenderWindow, LetterboxesAfterResizeAndMapsWindowPoints) {
    // SDL reads this hint when its video part starts, so it has to be set before Init opens the
    // window.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    World w;
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot("."));
    RenderConfig cfg;
    cfg.backend = RenderBackend::Window;
    {
        // Lives just for this block, so that the expected warning is caught while messages from
        // the rest of the test are not.
        LogCatcher quiet;  // the dummy driver has no accelerated renderer: one warning
        rs->Init(cfg);
    }
    ASSERT_NE(rs->Window(), nullptr);
    EXPECT_EQ(rs->ScreenSize(), Vec2(540, 960));
    EXPECT_EQ(rs->ScreenToViewport({10, 20}), Vec2(10, 20));

    SDL_SetWindowSize(rs->Window(), 1000, 960);
    // The test reports the new size itself, as it runs no event loop that would pass the resize
    // on.
    rs->OnWindowResized(1000, 960);
    EXPECT_EQ(rs->Viewport(), (PixelRect{230, 0, 540, 960}));
    EXPECT_EQ(rs->ScreenSize(), Vec2(540, 960));
    EXPECT_EQ(rs->ScreenToViewport({230, 0}), Vec2(0, 0));
    // The viewport starts at x = 230, so window x = 500 becomes 270. A point on the left bar comes
    // out negative, 100 - 230 = -130, which lets callers tell that it lies outside.
    EXPECT_EQ(rs->ScreenToViewport({500, 480}), Vec2(270, 480));
    EXPECT_LT(rs->ScreenToViewport({100, 10}).x, 0.0f);  // on the left bar

    // The window draws every frame, bars black, the camera's colour inside.
    auto* cam = w.CreateObject("Cam")->AddComponent<Camera>();
    cam->SetBackgroundColor({1, 0, 0, 1});
    // Unlike the headless backend, the window draws without a request: two steps, two frames.
    w.StepFrames(2);
    EXPECT_EQ(rs->FramesDrawn(), 2);
    FrameImage img;
    ASSERT_FALSE(rs->Capture(img).has_value());
    // The capture is of the viewport, 540 wide, and not of the 1000 wide window. That is why its
    // corners have the camera's red and not the black of the bars.
    EXPECT_EQ(img.width, 540);
    ExpectPixel(img, 0, 0, 255, 0, 0);
    ExpectPixel(img, 539, 959, 255, 0, 0);
    rs->Shutdown();
}

TEST(SpriteRendererTemplate, ReadsFieldsAndDefaults) {
    TempAssets assets;
    assets.Write("sprites/field/fence.svg", SolidSvg("#885522", 64, 512));
    assets.Write("templates/fence.json", R"({"name":"Fence","children":[
        {"name":"Post","components":[{"type":"SpriteRenderer","sprite":"sprites/field/fence.svg",
          "sortingLayer":"Field","order":3,"color":"#FF000080","flipX":true,"pivot":[0.5,0]}]},
        {"name":"Sized","components":[{"type":"SpriteRenderer","sprite":"sprites/field/fence.svg",
          "size":[2,4],"flipY":true}]},
        {"name":"Empty","components":[{"type":"SpriteRenderer"}]}]})");
    assets.Write("templates/missing.json",
                 R"({"name":"M","components":[{"type":"SpriteRenderer","sprite":"sprites/none.svg"}]})");
    assets.Write("templates/negative.json", R"({"name":"N","components":[{"type":"SpriteRenderer",
        "sprite":"sprites/field/fence.svg","size":[-1,1]}]})");
    // Declared before the world so that it is destroyed after it; the library holds its address.
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    World w;
    auto* lib = w.AddSubsystem<TemplateLibrary>(AssetRoot(assets.dir), &registry);
    lib->Validate("templates/fence.json");
    SceneObject* root = lib->Instantiate("templates/fence.json");

    auto* post = root->Find("Post")->GetComponent<SpriteRenderer>();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->Sprite(), "sprites/field/fence.svg");
    EXPECT_EQ(post->SortingLayer(), "Field");
    EXPECT_EQ(post->Order(), 3);
    EXPECT_EQ(post->GetColor().ToHex(), "#FF000080");
    EXPECT_TRUE(post->FlipX());
    EXPECT_FALSE(post->FlipY());
    EXPECT_TRUE(post->HasAutomaticSize());
    // Without a size field the size comes from the picture at 512 pixels a unit: 64 / 512 = 0.125
    // wide and 512 / 512 = 1 high.
    EXPECT_FLOAT_EQ(post->Size().x, 0.125f);
    EXPECT_FLOAT_EQ(post->Size().y, 1.0f);
    EXPECT_EQ(post->Pivot(), Vec2(0.5f, 0.0f));

    auto* sized = root->Find("Sized")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sized->Size(), Vec2(2, 4));
    EXPECT_TRUE(sized->FlipY());
    // Fields left out of the template keep their defaults: the Default layer, a centred pivot and
    // a white tint.
    EXPECT_EQ(sized->SortingLayer(), "Default");
    EXPECT_EQ(sized->Pivot(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sized->GetColor(), Color::White());

    auto* empty = root->Find("Empty")->GetComponent<SpriteRenderer>();
    // A renderer without a sprite is valid. It has no picture to take a size from and reports 1 ×
    // 1.
    EXPECT_EQ(empty->Sprite(), "");
    EXPECT_EQ(empty->Size(), Vec2(1, 1));

    for (const char* bad : {"templates/missing.json", "templates/negative.json"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(lib->Validate(bad), AssetError);
    }
}

// A window frame whose draw calls are those of the frame on screen leaves the screen alone (an idle
// screen costs no drawing); any change, a lost picture or a new size draws again. Sprites are
// rasterised once, not every frame.
TEST(RenderWindow, AnUnchangedFrameIsNotDrawnAgain) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    TempAssets assets;
    assets.Write("sprites/red.svg", SolidSvg("#ff0000"));
    World w;
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
    RenderConfig cfg;
    cfg.backend = RenderBackend::Window;
    {
        LogCatcher quiet;
        rs->Init(cfg);
    }
    w.CreateObject("Cam")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 1, 1});
    auto* obj = w.CreateObject("Square");
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    sprite->SetSprite("sprites/red.svg");
    sprite->SetSize({2, 2});
    w.StepFrames(1);
    // The one sprite in use gives one texture. Comparing against this number later shows that
    // frames do not rasterise it again.
    const int64_t made = rs->SpriteTexturesMade();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rs->FramesUnchanged(), 0);
    w.StepFrames(3);
    EXPECT_EQ(rs->FramesUnchanged(), 3);
    EXPECT_EQ(rs->SpriteTexturesMade(), made);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied in this order to the same scene, so each change starts from what the earlier ones
    // left. The last checks depend on it: the square at x = 0.5 is half transparent and the
    // background green. Losing the picture changes nothing in the scene but must cause a drawing
    // all the same.
    const std::vector<Change> changes = {
        {"moved", [&] { obj->SetPosition({0.5f, 0}); }},
        {"tinted", [&] { sprite->SetColor({1, 1, 1, 0.5f}); }},
        {"hidden", [&] { obj->SetActive(false); }},
        {"shown again", [&] { obj->SetActive(true); }},
        {"background", [&] { Camera::Main(w)->SetBackgroundColor({0, 1, 0, 1}); }},
        {"picture lost", [&] { rs->ForceRedraw(); }},
        {"resized", [&] {
             SDL_SetWindowSize(rs->Window(), 600, 960);
             rs->OnWindowResized(600, 960);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Taken anew for each change, so that a failure in one case does not shift the expected
        // counts of the next.
        const int64_t kept = rs->FramesUnchanged();
        c.apply();
        w.StepFrames(1);
        EXPECT_EQ(rs->FramesUnchanged(), kept);  // drawn
        w.StepFrames(1);
        EXPECT_EQ(rs->FramesUnchanged(), kept + 1);  // and then left alone
    }
    // A picture asked for is always drawn, and shows what is on screen.
    FrameImage img;
    ASSERT_FALSE(rs->Capture(img).has_value());
    // The square is 2 wide around x = 0.5 and so covers the middle of the view. The position is
    // worked out from the picture's own size, because the resize case ran before this.
    ExpectPixel(img, img.width / 2, img.height / 2, 128, 128, 0);  // half red over green
    ExpectPixel(img, 2, 2, 0, 255, 0);
    rs->Shutdown();
}

// A frame drawn again only where it changed (the rest kept from the frame before) has the pixels of
// the same frame drawn whole, whatever changed: moves, overlaps, tints, hiding, order, clips.
TEST_F(HeadlessFrames, AFrameDrawnOnlyWhereItChangedEqualsTheWholeFrame) {
    // The fixture has already initialised the system, and a second Init without Shutdown would
    // throw.
    render->Shutdown();
    RenderConfig cfg;
    cfg.backend = RenderBackend::Headless;
    cfg.drawChangesOnly = true;
    render->Init(cfg);
    SpriteRenderer* red = AddSprite("Red", "sprites/red.svg", {-1, 0}, {2, 2});
    SpriteRenderer* white = AddSprite("White", "sprites/white.svg", {1, 1}, {1.5f, 1.5f});
    SpriteRenderer* halves = AddSprite("Halves", "sprites/halves.svg", {0, -3}, {1, 1});
    // The overlay pass captures this by reference, so changing it later moves the strip without
    // registering the pass again.
    int clipX = 0;
    // A pass that clips a strip and draws over everything.
    render->AddOverlayPass(
        [&](RenderContext& ctx) {
            // The fill covers the whole screen but the clip lets through a strip 200 wide and 80
            // high. A partial redraw has to respect both this clip and its own limits. The full
            // clip is set again afterwards so that it does not cut what is drawn next.
            ctx.SetClip(clipX, 100, 200, 80);
            ctx.DrawFilledRect({0, 0, 540, 960}, {1, 1, 0, 0.5f});
            ctx.SetClip(0, 0, 540, 960);
        },
        10);
    // Gives the first change a finished picture to be compared with; without it there would be
    // nothing to keep.
    Frame();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a small move", [&] { red->Owner().SetPosition({-0.9f, 0.05f}); }},
        {"moved onto another", [&] { white->Owner().SetPosition({-0.5f, 0.2f}); }},
        {"tinted", [&] { halves->SetColor({1, 1, 1, 0.4f}); }},
        {"turned and mirrored", [&] { halves->Owner().SetRotation(30.0f), halves->SetFlipX(true); }},
        {"hidden", [&] { white->Owner().SetActive(false); }},
        {"shown again far away", [&] { white->Owner().SetActive(true), white->Owner().SetPosition({3, 6}); }},
        {"drawn in another order", [&] { red->SetOrder(5); }},
        {"the clip moved", [&] { clipX = 120; }},
        {"nothing", [] {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The same scene is drawn twice: first by updating the picture before the change, then
        // whole after ForceRedraw. The whole frame also serves as the starting picture for the
        // next change, so an error in one case is not carried into the following ones.
        const FrameImage inPart = Frame();
        render->ForceRedraw();
        const FrameImage whole = Frame();
        ASSERT_EQ(inPart.rgba.size(), whole.rgba.size());
        int differing = 0;
        for (size_t i = 0; i < whole.rgba.size(); ++i)
            if (std::abs(int(inPart.rgba[i]) - int(whole.rgba[i])) > 1) ++differing;
        EXPECT_EQ(differing, 0);
    }
    // Small changes were drawn in part, and only their part.
    EXPECT_GE(render->FramesDrawnInPart(), 4);
    EXPECT_LT(render->PixelsRedrawnInPart() / std::max<int64_t>(1, render->FramesDrawnInPart()), 540 * 960 / 4);
}

// A drifting background alone is shown at the ambient pace; anything else that moves is shown every
// frame, with the background held where it was shown until its next turn.
TEST(RenderWindow, AmbientMotionIsShownAtItsOwnPace) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    TempAssets assets;
    assets.Write("sprites/red.svg", SolidSvg("#ff0000"));
    assets.Write("sprites/white.svg", SolidSvg("#ffffff"));
    World w;
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
    RenderConfig cfg;
    cfg.backend = RenderBackend::Window;
    {
        LogCatcher quiet;
        rs->Init(cfg);
    }
    // Names the layers that may lag behind and how many times a second they are shown: 20, or
    // every third frame at 60 a second.
    rs->SetAmbientLayers({"Background"}, 20.0f);
    auto* camera = w.CreateObject("Cam")->AddComponent<Camera>();
    camera->SetBackgroundColor({0, 0, 1, 1});
    camera->SetOrthographicSize(8.0f);  // 60 pixels a unit
    auto* sky = w.CreateObject("Sky")->AddComponent<SpriteRenderer>();
    sky->SetSprite("sprites/white.svg");
    sky->SetSize({4, 4});
    sky->SetSortingLayer("Background");
    auto* ball = w.CreateObject("Ball")->AddComponent<SpriteRenderer>();
    ball->SetSprite("sprites/red.svg");
    ball->SetSize({1, 1});
    w.StepFrames(2);
    // Moves the sky each frame, and the ball if asked, then returns how many of the frames were
    // drawn anew. FramesDrawn also counts the frames left unchanged, so those are subtracted, both
    // at the start and at the end.
    auto drawnOver = [&](int frames, bool moveBall) {
        const int64_t drawn = rs->FramesDrawn() - rs->FramesUnchanged();
        for (int i = 0; i < frames; ++i) {
            // A hundredth of a unit is 0.6 pixels, so the scene differs in each frame and a frame
            // left alone is due to the ambient pace.
            sky->Owner().SetPosition(sky->Owner().Position() + Vec2{0.01f, 0});
            if (moveBall) ball->Owner().SetPosition(ball->Owner().Position() + Vec2{0, 0.01f});
            w.StepFrames(1);
        }
        return rs->FramesDrawn() - rs->FramesUnchanged() - drawn;
    };
    // One second at 60 frames: the sky alone is shown 20 times.
    EXPECT_NEAR(double(drawnOver(60, false)), 20.0, 1.0);
    // With the ball moving, every frame is shown, most of them only where the ball was and is.
    const int64_t inPart = rs->FramesDrawnInPart();
    EXPECT_EQ(drawnOver(60, true), 60);
    // The sky has its turn in about 20 of the 60 frames, which leaves about 40 where just the ball
    // changed; 35 allows some slack.
    EXPECT_GE(rs->FramesDrawnInPart() - inPart, 35);
    // A picture asked for shows the sky where it is now.
    FrameImage img;
    ASSERT_FALSE(rs->Capture(img).has_value());
    const float ppu = float(img.height) / 16.0f;
    // The sky has moved 120 × 0.01 = 1.2 units and is 4 wide, so its right edge is at 1.2 + 2 =
    // 3.2. At 60 pixels a unit that is 192 right of the middle, pixel 462 in a 540 wide picture.
    // The checks 4 pixels to either side keep clear of the blended edge.
    const int skyRight = int(float(img.width) / 2 + (sky->Owner().Position().x + 2.0f) * ppu);
    ExpectPixel(img, skyRight - 4, img.height / 2 + int(ppu), 255, 255, 255);
    ExpectPixel(img, skyRight + 4, img.height / 2 + int(ppu), 0, 0, 255);
    rs->Shutdown();
}

// A window nobody can see (minimised, hidden) draws nothing, however the scene changes; shown again,
// its next frame is drawn whole even when nothing changed meanwhile (the picture may have been lost).
TEST(RenderWindow, AHiddenWindowDrawsNothingAndIsDrawnAnewWhenSeenAgain) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    World w;
    auto* rs = w.AddSubsystem<RenderSystem>(AssetRoot("."));
    RenderConfig cfg;
    cfg.backend = RenderBackend::Window;
    {
        LogCatcher quiet;
        rs->Init(cfg);
    }
    auto* cam = w.CreateObject("Cam")->AddComponent<Camera>();
    w.StepFrames(1);
    // The baseline for both halves: the count must stay here while the window is hidden and grow
    // by one when it is seen again.
    const int64_t drawn = rs->FramesDrawn();
    rs->SetHidden(true);
    for (int i = 0; i < 5; ++i) {
        // A new colour in each step, so that a still count comes from the window being hidden and
        // not from the unchanged-frame check.
        cam->SetBackgroundColor({float(i) / 5.0f, 0, 0, 1});
        w.StepFrames(1);
    }
    EXPECT_EQ(rs->FramesDrawn(), drawn) << "nothing drawn while hidden";
    rs->SetHidden(false);
    const int64_t unchanged = rs->FramesUnchanged();
    w.StepFrames(1);
    EXPECT_EQ(rs->FramesDrawn(), drawn + 1);
    // Frames kept as they were count as drawn too, so the count above could rise without any
    // drawing. This one staying the same rules that out.
    EXPECT_EQ(rs->FramesUnchanged(), unchanged) << "drawn anew, not kept";
    // A screenshot asked for meanwhile is still taken.
    rs->SetHidden(true);
    TempAssets out;
    bool taken = false;
    rs->RequestScreenshot(std::filesystem::path(out.dir) / "shot.png",
                          [&taken](const std::optional<std::string>& error) { taken = !error; });
    w.StepFrames(1);
    EXPECT_TRUE(taken);
    rs->Shutdown();
}
