/*
 * Checks how sprites reach the screen, mostly by drawing a small world headlessly and comparing
 * single pixels of the finished frame with the expected colour. A test sets up sprites on the
 * fixture's world, takes a frame, then changes a property and takes another, so later expectations
 * in a test build on its earlier steps. Draw order and texture reuse are also read straight from
 * the renderer's drawable list and the sprite asset's counters. Two plain tests need no world: one
 * maps pixel sizes to raster sizes, the other reads image dimensions from SVG text and PNG files.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "tests/unit/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace render_test;

using HeadlessSprite = HeadlessScene;

TEST_F(HeadlessSprite, RedSquareAtItsPlaceOnTheBackground) {
    AddSprite("Square", "sprites/red.svg", {2, 3});  // 1 × 1 units = 60 px, centred at (390, 300)
    FrameImage img = Frame();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // The square reaches 30 px from its centre, so it covers x 360 to 420 and y 270 to 330. A
    // probe 25 px away is still inside and one 40 px away is outside.
    ExpectPixel(img, PxX(2), PxY(3), 255, 0, 0);
    ExpectPixel(img, PxX(2) - 25, PxY(3) + 25, 255, 0, 0);  // near its bottom-left corner, inside
    ExpectPixel(img, PxX(2) + 40, PxY(3), 0, 0, 255);       // right of it
    ExpectPixel(img, PxX(2), PxY(3) - 40, 0, 0, 255);       // above it
    ExpectPixel(img, 270, 480, 0, 0, 255);                  // screen centre
}

TEST_F(HeadlessSprite, TintMultipliesColourAndAlpha) {
    struct Case {
        const char* sprite;
        Color tint;
        int r, g, b;  // over the blue background
    };
    // Expected values are sprite times tint, blended over blue. Red at half alpha gives half of
    // 255 in red and leaves half of the background's blue, hence 128, 0, 127; at alpha 0 the
    // background is untouched.
    const Case cases[] = {
        {"sprites/white.svg", {1, 1, 1, 1}, 255, 255, 255},
        {"sprites/white.svg", {1, 0, 0, 1}, 255, 0, 0},
        {"sprites/white.svg", {0.5f, 0.5f, 0.5f, 1}, 128, 128, 128},
        {"sprites/red.svg", {1, 1, 1, 0.5f}, 128, 0, 127},
        {"sprites/red.svg", {1, 1, 1, 0}, 0, 0, 255},
    };
    // One renderer serves the whole table, so a new sprite or tint must already show in the next
    // frame.
    SpriteRenderer* s = AddSprite("Square", "sprites/white.svg", {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sprite << " tint " << c.tint.ToHex());
        s->SetSprite(c.sprite);
        s->SetColor(c.tint);
        ExpectPixel(Frame(), 270, 480, c.r, c.g, c.b, 4);
    }
}

TEST_F(HeadlessSprite, FlipAndRotationMoveTheHalves) {
    SpriteRenderer* s = AddSprite("Halves", "sprites/halves.svg", {0, 0}, {2, 2});  // 120 px
    // The sprite is 120 px wide and high, so these points lie 30 px from the centre, in the middle
    // of each half: x 240 and 300, y 450 and 510.
    const int left = PxX(-0.5f), right = PxX(0.5f), top = PxY(0.5f), bottom = PxY(-0.5f);
    FrameImage img = Frame();
    ExpectPixel(img, left, 480, 255, 0, 0);
    ExpectPixel(img, right, 480, 0, 255, 0);

    s->SetFlipX(true);
    img = Frame();
    ExpectPixel(img, left, 480, 0, 255, 0);
    ExpectPixel(img, right, 480, 255, 0, 0);

    // Counter-clockwise quarter turn: the left (red) half ends up at the bottom.
    s->SetFlipX(false);
    // The flip is undone first. With both applied the red half would end up at the top, and the
    // result would no longer show which way the turn goes.
    s->Owner().SetRotation(90.0f);
    img = Frame();
    ExpectPixel(img, 270, bottom, 255, 0, 0);
    ExpectPixel(img, 270, top, 0, 255, 0);

    // A negative scale mirrors like a flip.
    s->Owner().SetRotation(0.0f);
    s->Owner().SetLocalScale({-1, 1});
    img = Frame();
    ExpectPixel(img, left, 480, 0, 255, 0);
}

TEST_F(HeadlessSprite, PivotScaleAndBounds) {
    SpriteRenderer* s = AddSprite("Square", "sprites/red.svg", {1, 1}, {2, 1});
    s->SetPivot({0, 0});  // bottom-left at the object's position
    s->Owner().SetLocalScale({1, 2});
    // Size 2 × 1 under scale 1 × 2 makes 2 × 2 units. With the pivot at the bottom-left corner
    // they extend from (1, 1) to (3, 3); a centred pivot would start at (0, 0).
    Rect b = s->Bounds();
    EXPECT_FLOAT_EQ(b.x, 1.0f);
    EXPECT_FLOAT_EQ(b.y, 1.0f);
    EXPECT_FLOAT_EQ(b.w, 2.0f);
    EXPECT_FLOAT_EQ(b.h, 2.0f);
    FrameImage img = Frame();
    // Each probe is 0.1 units, or 6 px, from an edge it tests: the first two just inside opposite
    // corners, the others just outside the left and top edges.
    ExpectPixel(img, PxX(2.9f), PxY(2.9f), 255, 0, 0);
    ExpectPixel(img, PxX(1.1f), PxY(1.1f), 255, 0, 0);
    ExpectPixel(img, PxX(0.9f), PxY(1.5f), 0, 0, 255);
    ExpectPixel(img, PxX(2), PxY(3.1f), 0, 0, 255);

    // A 45° turn of a centred 1 × 1 square: bounds √2 wide.
    s->SetPivot({0.5f, 0.5f});
    s->SetSize({1, 1});
    s->Owner().SetLocalScale({1, 1});
    s->Owner().SetRotation(45.0f);
    b = s->Bounds();
    EXPECT_NEAR(b.w, std::sqrt(2.0f), 1e-5f);
    // Turning about a centred pivot must leave the middle of the bounds at the object's position,
    // x = 1, although the box grows.
    EXPECT_NEAR(b.x + b.w / 2, 1.0f, 1e-5f);
}

TEST_F(HeadlessSprite, AutomaticSizeFollowsTheImageAspect) {
    assets.Write("sprites/post.svg", SolidSvg("#ffffff", 64, 512));
    auto* o = world.CreateObject("Post");
    auto* s = o->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(s->HasAutomaticSize());
    s->SetSprite("sprites/post.svg");
    // 64 / 512 = 0.125. Automatic size keeps the height at one unit and derives the width from the
    // aspect, so swapping in a square image widens it to 1.
    EXPECT_FLOAT_EQ(s->NaturalAspect(), 0.125f);
    EXPECT_FLOAT_EQ(s->Size().x, 0.125f);
    EXPECT_FLOAT_EQ(s->Size().y, 1.0f);
    s->SetSprite("sprites/red.svg");
    EXPECT_FLOAT_EQ(s->Size().x, 1.0f);
    // An explicit size ends the automatic one: the next sprite change must leave 3 × 2 alone, even
    // though the new image is eight times as tall as wide.
    s->SetSize({3, 2});
    s->SetSprite("sprites/post.svg");
    EXPECT_EQ(s->Size(), Vec2(3, 2));
}

TEST_F(HeadlessSprite, MissingAndBrokenSpritesLogOnceAndDrawNothing) {
    assets.Write("sprites/broken.svg", "this is not an svg");
    AddSprite("Missing", "sprites/nowhere.svg", {0, 0});
    AddSprite("Missing2", "sprites/nowhere.svg", {1, 0});
    AddSprite("Broken", "sprites/broken.svg", {-1, 0});
    // The catcher starts after the sprites are added, so the single error for each path has to
    // come from the frames. Two objects share the missing path and three frames are drawn, yet one
    // message is allowed.
    LogCatcher logs;
    FrameImage img;
    for (int i = 0; i < 3; ++i) img = Frame();
    EXPECT_EQ(logs.Count(LogLevel::Error, "sprites/nowhere.svg"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "sprites/broken.svg"), 1);
    EXPECT_EQ(world.CaughtExceptions(), 0);
    ExpectPixel(img, PxX(0), PxY(0), 0, 0, 255);
    ExpectPixel(img, PxX(-1), PxY(0), 0, 0, 255);
}

TEST_F(HeadlessSprite, DrawOrderIsLayerThenOrderThenCreation) {
    // All three overlap at the centre; each test case says which colour must win.
    assets.Write("sprites/green.svg", SolidSvg("#00ff00"));
    // Creation order matters here: the first case has equal layers and orders, and white wins only
    // because it is created last.
    SpriteRenderer* red = AddSprite("Red", "sprites/red.svg", {0, 0});
    SpriteRenderer* green = AddSprite("Green", "sprites/green.svg", {0, 0});
    SpriteRenderer* white = AddSprite("White", "sprites/white.svg", {0, 0});
    struct Case {
        const char* what;
        std::string redLayer, greenLayer, whiteLayer;
        int redOrder, greenOrder, whiteOrder;
        SpriteRenderer* top;
    };
    // Layers are compared before orders. White with order 100 in Field still loses to green with
    // order -3 in Foreground, and order -100 in Field still beats order 1 in Background.
    const Case cases[] = {
        {"same layer and order: created last on top", "Default", "Default", "Default", 0, 0, 0, white},
        {"higher order on top", "Default", "Default", "Default", 5, 0, 0, red},
        {"later layer beats order", "Items", "Default", "Default", 0, 9, 9, red},
        {"Foreground over Items", "Items", "Foreground", "Field", 0, -3, 100, green},
        {"Background first", "Background", "Background", "Field", 0, 1, -100, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        red->SetSortingLayer(c.redLayer);
        green->SetSortingLayer(c.greenLayer);
        white->SetSortingLayer(c.whiteLayer);
        red->SetOrder(c.redOrder);
        green->SetOrder(c.greenOrder);
        white->SetOrder(c.whiteOrder);
        std::vector<Drawable*> order = render->CollectDrawables();
        // The list runs from back to front, so its last entry is the one on top. The pixel check
        // below confirms that drawing follows the list.
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order.back(), c.top);
        FrameImage img = Frame();
        if (c.top == red) ExpectPixel(img, 270, 480, 255, 0, 0);
        if (c.top == green) ExpectPixel(img, 270, 480, 0, 255, 0);
        if (c.top == white) ExpectPixel(img, 270, 480, 255, 255, 255);
    }
}

TEST_F(HeadlessSprite, UnknownLayerSortsAsDefaultWithOneWarning) {
    SpriteRenderer* a = AddSprite("A", "sprites/red.svg", {0, 0});
    SpriteRenderer* b = AddSprite("B", "sprites/white.svg", {0, 0});
    SpriteRenderer* c = AddSprite("C", "sprites/white.svg", {3, 0});
    a->SetSortingLayer("Nonsense");
    a->SetOrder(1);
    b->SetSortingLayer("Default");
    c->SetSortingLayer("Truck");
    LogCatcher logs;
    for (int i = 0; i < 3; ++i) {
        auto order = render->CollectDrawables();
        // This order pins down both rules. If Nonsense ranked before Default, a would come first;
        // if Truck were not a later layer than Default, c with order 0 would come before a with
        // order 1.
        EXPECT_EQ(order, (std::vector<Drawable*>{b, a, c}));
    }
    EXPECT_EQ(logs.Count(LogLevel::Warning, "Nonsense"), 1);

    // A custom list without "Default": unknown names sort with the first layer.
    render->SetSortingLayers({"Back", "Front"});
    // Truck is missing from the new list, so c counts as Back, and order -1 puts it before b with
    // order 0. Front comes last, which leaves a on top.
    a->SetSortingLayer("Front");
    b->SetSortingLayer("Back");
    c->SetSortingLayer("Truck");
    c->SetOrder(-1);
    EXPECT_EQ(render->CollectDrawables(), (std::vector<Drawable*>{c, b, a}));
    EXPECT_EQ(logs.Count(LogLevel::Warning, "Truck"), 1);
}

TEST_F(HeadlessSprite, InactiveAndDisabledSpritesAreNotDrawn) {
    SpriteRenderer* a = AddSprite("A", "sprites/red.svg", {0, 0});
    SpriteRenderer* b = AddSprite("B", "sprites/red.svg", {2, 0});
    auto* parent = world.CreateObject("Parent");
    SpriteRenderer* c = AddSprite("C", "sprites/red.svg", {-2, 0});
    c->Owner().SetParent(parent, true);
    // Two different ways to be hidden: a has its own component disabled, while c stays enabled
    // itself and drops out because its parent is inactive.
    a->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(render->CollectDrawables(), (std::vector<Drawable*>{b}));
    FrameImage img = Frame();
    ExpectPixel(img, PxX(0), PxY(0), 0, 0, 255);
    ExpectPixel(img, PxX(2), PxY(0), 255, 0, 0);
    ExpectPixel(img, PxX(-2), PxY(0), 0, 0, 255);
}

TEST_F(HeadlessSprite, NoCameraDrawsOnlyOverlays) {
    AddSprite("A", "sprites/red.svg", {0, 0});
    camera->SetEnabled(false);
    int ran = 0;
    // Without a camera the overlay pass must still run, once for the frame, and has to cope with a
    // null world camera. The frame stays black because the blue background is not drawn either.
    render->AddOverlayPass(
        [&](RenderContext& ctx) {
            ++ran;
            EXPECT_EQ(ctx.WorldCamera(), nullptr);
        },
        0);
    FrameImage img = Frame();
    EXPECT_EQ(ran, 1);
    ExpectPixel(img, 270, 480, 0, 0, 0);
}

TEST_F(HeadlessSprite, CameraPositionMovesTheView) {
    AddSprite("A", "sprites/red.svg", {3, -2});
    camera->Owner().SetPosition({3, -2});
    ExpectPixel(Frame(), 270, 480, 255, 0, 0);
}

TEST_F(HeadlessSprite, SvgIsNotRasterisedAgainForSmallSizeChanges) {
    SpriteRenderer* s = AddSprite("A", "sprites/red.svg", {0, 0});
    // 60 px → bucket 64; 61..64 px stay in it.
    for (float size : {1.0f, 1.01f, 1.03f, 1.06f}) {
        // A frame is needed after each size change, since the counters below depend on what has
        // been drawn.
        s->SetSize({size, size});
        Frame();
    }
    SpriteAsset* asset = render->Sprites().Get("sprites/red.svg");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->RasterCount(), 1);
    s->SetSize({2, 2});  // 120 px: a new bucket
    Frame();
    EXPECT_EQ(asset->RasterCount(), 2);
    s->SetSize({1, 1});  // back to the first one, still cached
    Frame();
    EXPECT_EQ(asset->RasterCount(), 2);
    EXPECT_EQ(asset->TextureCount(), 2u);

    // Many sizes: the oldest textures go, the count stays bounded.
    for (int i = 1; i <= 12; ++i) {
        // Sizes run from 60 px to 720 px in steps of 60, spreading the requests over many buckets.
        s->SetSize({float(i), float(i)});
        Frame();
    }
    EXPECT_LE(asset->TextureCount(), SpriteAsset::kMaxBuckets);
}

TEST(SpriteSizeBucket, RoundsUpToFewSizes) {
    struct Case {
        float px;
        int bucket;
    };
    // Zero and negative sizes give the minimum of 16, and 9000 is capped at 4096. Above 512 the
    // steps are finer than doubling: 513 gives 576 rather than 1024, and 2049 gives 2304 rather
    // than 4096.
    const Case cases[] = {{0, 16},  {-5, 16},   {1, 16},    {16, 16},     {16.5f, 32},  {60, 64},
                          {64, 64}, {511, 512}, {513, 576}, {1920, 1920}, {2049, 2304}, {9000, 4096}};
    for (const Case& c : cases) EXPECT_EQ(SpriteSizeBucket(c.px), c.bucket) << c.px;
}

TEST(ImageNaturalSize, ReadsSvgAttributesAndPngHeaders) {
    TempAssets assets;
    struct Case {
        const char* name;
        std::string text;
        std::optional<Vec2> size;
    };
    // Width and height attributes win over the viewBox, as 200 × 100 against 1 × 1 shows. A lone
    // width takes its height from the box's aspect, about 533.3 for 300, and percentages fall back
    // to the box. A negative box width is refused.
    const Case cases[] = {
        {"viewbox.svg", SolidSvg("#fff", 64, 512), Vec2{64, 512}},
        {"wh.svg", "<svg width=\"200px\" height='100' viewBox=\"0 0 1 1\"></svg>", Vec2{200, 100}},
        {"wonly.svg", "<svg width=\"300\" viewBox=\"0,0,1080,1920\"/>", Vec2{300, 300.0f * 1920 / 1080}},
        {"percent.svg", "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 512 384\"/>", Vec2{512, 384}},
        {"inches.svg", "<svg width=\"1in\" height=\"2in\"/>", Vec2{96, 192}},
        {"prefixed.svg", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 4\"/>",
         Vec2{8, 4}},
        {"nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", std::nullopt},
        {"notsvg.svg", "<html></html>", std::nullopt},
        {"badbox.svg", "<svg viewBox=\"0 0 -3 4\"/>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write(c.name, c.text);
        std::string error;
        auto got = ReadImageNaturalSize(assets.dir / c.name, &error);
        ASSERT_EQ(got.has_value(), c.size.has_value()) << error;
        if (got) {
            EXPECT_NEAR(got->x, c.size->x, 1e-3f);
            EXPECT_NEAR(got->y, c.size->y, 1e-3f);
        } else {
            // A refusal must come with a reason in the error string.
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_FALSE(ReadImageNaturalSize(assets.dir / "absent.svg").has_value());

    // Unequal sides make swapped width and height show up. The pixels are left unset because only
    // the dimensions are read.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (assets.dir / "p.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    auto png = ReadImageNaturalSize(assets.dir / "p.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(*png, Vec2(37, 21));
}

TEST_F(HeadlessSprite, DrawsPngSprites) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    // IMG_SavePNG creates no folders, so the sprites folder must already exist in the assets.
    ASSERT_EQ(IMG_SavePNG(s, (assets.dir / "sprites/green.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    AddSprite("Png", "sprites/green.png", {0, 0});
    ExpectPixel(Frame(), 270, 480, 0, 255, 0);
}

TEST_F(HeadlessSprite, WideAndTallSpritesFillTheirRectangle) {
    assets.Write("sprites/wide.svg", SolidSvg("#ff0000", 128, 64));
    assets.Write("sprites/tall.svg", SolidSvg("#00ff00", 64, 128));
    struct Case {
        const char* sprite;
        Vec2 size;  // world units, automatic from the aspect
        int r, g;
    };
    const Case cases[] = {{"sprites/wide.svg", {2, 1}, 255, 0}, {"sprites/tall.svg", {0.5f, 1}, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto* o = world.CreateObject(c.sprite);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(c.sprite);
        EXPECT_EQ(s->Size(), c.size);
        FrameImage img = Frame();
        // For the wide sprite this gives corners at ±0.95 and ±0.45 units. Probing all four shows
        // that the picture fills its rectangle with no empty bands along the longer or shorter
        // side.
        float hx = c.size.x / 2 - 0.05f, hy = c.size.y / 2 - 0.05f;  // 3 px inside each edge
        for (Vec2 p : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}})
            ExpectPixel(img, PxX(p.x), PxY(p.y), c.r, c.g, 0);
        ExpectPixel(img, PxX(c.size.x / 2 + 0.05f), 480, 0, 0, 255);
        ExpectPixel(img, 270, PxY(c.size.y / 2 + 0.05f), 0, 0, 255);
        // The old sprite must be gone before the next case. The wide one reaches x = 1 and would
        // show red at x = 0.3, where the tall case expects background.
        o->Destroy();
        world.StepFrames(1);
    }
}
