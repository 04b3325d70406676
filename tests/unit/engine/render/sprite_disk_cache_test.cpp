// Rasterised SVGs kept in the cache folder: a later start rasterises nothing and draws the same pixels;
// a damaged or foreign file is only a miss, and a cache that cannot be written never stops drawing.
#include "engine/render/SpriteDiskCache.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/unit/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace render_test;

namespace {

// Soft edges and a shape that is not symmetric: any difference in rasterising or pixel order shows.
std::string DiscSvg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\"><ellipse cx=\"" + std::to_string(w / 3) + "\" cy=\"" + std::to_string(h / 2) +
           "\" rx=\"" + std::to_string(w / 3) + "\" ry=\"" + std::to_string(h / 3) +
           "\" fill=\"#3080c0\" fill-opacity=\"0.7\"/><rect x=\"0\" y=\"0\" width=\"5\" height=\"9\" "
           "fill=\"#ff0000\"/></svg>";
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A headless game that draws the given sprites side by side, its sprites kept below `cache`.
struct CachedRun {
    World world;
    RenderSystem* render = nullptr;
    CachedRun(const TempAssets& assets, const std::filesystem::path& cache, const std::vector<std::string>& sprites) {
        render = world.AddSubsystem<RenderSystem>(AssetRoot(assets.dir));
        RenderConfig cfg;
        cfg.cacheFolder = cache;
        render->Init(cfg);
        world.CreateObject("Cam")->AddComponent<Camera>()->SetOrthographicSize(8.0f);
        float x = -3.0f;
        for (const std::string& path : sprites) {
            auto* o = world.CreateObject(path);
            o->SetPosition({x, 0});
            auto* s = o->AddComponent<SpriteRenderer>();
            s->SetSprite(path);
            s->SetSize({2.5f, 2.5f});
            x += 3.0f;
        }
    }
    FrameImage Frame() {
        FrameImage img;
        EXPECT_FALSE(render->Capture(img).has_value());
        return img;
    }
};

// A sprite cache drawing through a software renderer of its own.
struct SoftwareSprites {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SpriteCache cache;
    SoftwareSprites(const TempAssets& assets, const std::filesystem::path& folder) : cache(AssetRoot(assets.dir)) {
        cache.SetRenderer(renderer);
        cache.SetDiskCache(folder);
    }
    ~SoftwareSprites() {
        cache.SetRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

}  // namespace

TEST(SpriteDiskCache, ASecondStartRasterisesNothingAndDrawsTheSamePixels) {
    TempAssets assets;
    assets.Write("sprites/disc.svg", DiscSvg(64, 64));
    assets.Write("sprites/wide.svg", DiscSvg(96, 48));   // sized by its width
    assets.Write("sprites/tall.svg", DiscSvg(40, 100));  // sized by its height
    const std::vector<std::string> sprites{"sprites/disc.svg", "sprites/wide.svg", "sprites/tall.svg"};
    const std::filesystem::path cache = assets.dir / "cache";

    FrameImage cold, warm;
    {
        CachedRun first(assets, cache, sprites);
        cold = first.Frame();
        EXPECT_EQ(first.render->Sprites().Rasterised(), 3);
        EXPECT_EQ(first.render->Sprites().LoadedFromDisk(), 0);
        first.render->Shutdown();  // writes what is queued
    }
    // The three pictures and the list of what the first frame drew.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache / "sprites"), {}), 4);
    {
        LogCatcher log;
        CachedRun second(assets, cache, sprites);
        warm = second.Frame();
        EXPECT_EQ(second.render->Sprites().Rasterised(), 0);
        EXPECT_EQ(second.render->Sprites().LoadedFromDisk(), 3);
        EXPECT_EQ(second.render->SpriteTexturesMade(), 3);
        second.Frame();
        EXPECT_EQ(log.Count(LogLevel::Info, "sprites: 0 rasterised, 3 loaded from the cache"), 1);
    }
    EXPECT_EQ(cold.rgba, warm.rgba);

    // The stored picture is exactly what the rasteriser gives (2.5 units of 60 px: the 160 bucket).
    SpriteDiskCache disk(cache);
    const std::string svg = ReadAll(assets.dir / "sprites/disc.svg");
    std::optional<SpritePixels> stored = disk.Load(SpriteKey(svg, 160, true));
    std::optional<SpritePixels> fresh = RasteriseSvg(svg, 160, true, nullptr);
    ASSERT_TRUE(stored && fresh);
    EXPECT_EQ(stored->height, 160);
    EXPECT_TRUE(*stored == *fresh);
}

TEST(SpriteDiskCache, DamagedOrForeignFilesAreMissesAndAreReplaced) {
    TempAssets assets;
    const std::string svg = DiscSvg(64, 64);
    assets.Write("sprites/disc.svg", svg);
    const std::filesystem::path cache = assets.dir / "cache";
    // SoftwareSprites draws the sprite at 64 px: the 64 bucket, sized by its height.
    const std::string key = SpriteKey(svg, 64, true);
    const std::optional<SpritePixels> good = RasteriseSvg(svg, 64, true, nullptr);
    ASSERT_TRUE(good);
    // After the magic, byte order, key length and key: width, height, check, pixels.
    const size_t sizeAt = 8 + 2 + 4 + key.size();

    auto putU32 = [](std::string& bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, sizeof v); };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut in the key", [](std::string& b) { b.resize(40); }},
        {"cut in the pixels", [](std::string& b) { b.pop_back(); }},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }},
        {"other magic", [](std::string& b) { b[0] = 'Q'; }},
        {"a key byte changed", [&](std::string& b) { b[sizeAt - 10] ^= 1; }},
        {"key length changed", [&](std::string& b) { putU32(b, 10, uint32_t(key.size() + 1)); }},
        {"huge key length", [&](std::string& b) { putU32(b, 10, 0xFFFFFFFFu); }},
        {"zero width", [&](std::string& b) { putU32(b, sizeAt, 0); }},
        {"width beyond the largest bucket", [&](std::string& b) { putU32(b, sizeAt, 4097); }},
        {"huge size", [&](std::string& b) {
             putU32(b, sizeAt, 0xFFFFFFFFu);
             putU32(b, sizeAt + 4, 0xFFFFFFFFu);
         }},
        {"wider and lower", [&](std::string& b) {
             putU32(b, sizeAt, uint32_t(good->width * 2));
             putU32(b, sizeAt + 4, uint32_t(good->height / 2));
         }},
        {"a pixel changed", [&](std::string& b) { b[sizeAt + 4 + 4 + 8 + 4 * 33] ^= 0x10; }},
        {"made from another key", [&](std::string& b) {
             const std::string other = SpriteKey(svg, 128, true);
             SpriteDiskCache disk(cache);
             ASSERT_FALSE(disk.Store(other, *RasteriseSvg(svg, 128, true, nullptr)));
             b = ReadAll(disk.FileFor(other));
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::filesystem::remove_all(cache);
        SpriteDiskCache disk(cache);
        ASSERT_FALSE(disk.Store(key, *good));
        ASSERT_TRUE(disk.Load(key));
        std::string bytes = ReadAll(disk.FileFor(key));
        d.apply(bytes);
        WriteAll(disk.FileFor(key), bytes);
        EXPECT_FALSE(disk.Load(key));

        // Drawing it rasterises again and puts an intact file in its place.
        {
            SoftwareSprites sprites(assets, cache);
            EXPECT_NE(sprites.cache.Texture("sprites/disc.svg", 64, 64), nullptr);
            EXPECT_EQ(sprites.cache.Rasterised(), 1);
            EXPECT_EQ(sprites.cache.LoadedFromDisk(), 0);
            sprites.cache.DiskCache()->WaitForWrites();
        }
        std::optional<SpritePixels> replaced = disk.Load(key);
        ASSERT_TRUE(replaced);
        EXPECT_TRUE(*replaced == *good);
    }
}

TEST(SpriteDiskCache, AFolderThatCannotBeWrittenStillDraws) {
    TempAssets assets;
    assets.Write("sprites/red.svg", SolidSvg("#ff0000"));
    assets.Write("sprites/disc.svg", DiscSvg(64, 64));
    assets.Write("blocked", "a file where the cache folder would be");
    LogCatcher log;
    {
        CachedRun run(assets, assets.dir / "blocked", {"sprites/red.svg", "sprites/disc.svg"});  // red at (90, 480)
        FrameImage img = run.Frame();
        ExpectPixel(img, 90, 480, 255, 0, 0);
        EXPECT_EQ(run.render->Sprites().Rasterised(), 2);
        run.render->Sprites().DiskCache()->WaitForWrites();
        EXPECT_EQ(run.render->Sprites().DiskCache()->FailedWrites(), 3);  // the pictures and the list
        // The next start finds nothing and draws all the same.
        run.render->Sprites().Clear();
        img = run.Frame();
        ExpectPixel(img, 90, 480, 255, 0, 0);
        EXPECT_EQ(run.render->Sprites().Rasterised(), 4);
        EXPECT_EQ(run.render->Sprites().LoadedFromDisk(), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite cache: cannot create"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SpriteDiskCache, TheFirstFramesPicturesAreReadAheadAtTheNextStart) {
    TempAssets assets;
    assets.Write("sprites/disc.svg", DiscSvg(64, 64));
    assets.Write("sprites/wide.svg", DiscSvg(96, 48));
    const std::vector<std::string> sprites{"sprites/disc.svg", "sprites/wide.svg"};
    const std::filesystem::path cache = assets.dir / "cache";
    const std::filesystem::path list = cache / "sprites" / "first-frame.list";
    auto start = [&](const std::filesystem::path& prefetchFrom, FrameImage* frame = nullptr) {
        SpriteDiskCache::Prefetch(prefetchFrom);
        CachedRun run(assets, cache, sprites);
        FrameImage img = run.Frame();
        if (frame) *frame = img;
        const int ahead = run.render->Sprites().DiskCache()->Prefetched();
        EXPECT_EQ(run.render->Sprites().Rasterised() + run.render->Sprites().LoadedFromDisk(), 2);
        run.render->Shutdown();
        return ahead;
    };

    FrameImage cold, warm;
    EXPECT_EQ(start({}, &cold), 0);
    const std::string names = ReadAll(list);
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 2);
    EXPECT_EQ(start(cache, &warm), 2);
    EXPECT_EQ(cold.rgba, warm.rgba);
    EXPECT_EQ(ReadAll(list), names);

    // A read ahead for another folder is not taken.
    EXPECT_EQ(start(assets.dir / "elsewhere"), 0);

    // A damaged list: what is not a cache file's name and a missing file are skipped, and the
    // next first frame writes the list anew.
    const std::string first = names.substr(0, names.find('\n'));
    WriteAll(list, "../../outside.rgba\n" + first + "\n0123456789abcdef.rgba\n" + first + "\n\xff\n");
    assets.Write("outside.rgba", ReadAll(cache / "sprites" / first));
    EXPECT_EQ(start(cache), 1);
    EXPECT_EQ(ReadAll(list), names);
}
