// Drawing the main screen with SDL's software renderer (the headless backend, 540 × 960), as a
// returning player sees it after start, against a bare loop that draws the same frame: the same number
// of textured quads, with copies of its textures at the same places, straight through
// SDL_RenderGeometry. The difference is what the game adds per frame: collecting and sorting what to
// draw, the UI walk, looking textures up. Counters say how many draw calls a frame makes and that the
// measured frames rasterised and uploaded nothing (sprite and text textures are kept between frames).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <map>

#include "app/App.h"
#include "bench/BenchSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The game booted headless on a returning player's data, run until its main screen has settled.
struct MainScreen {
    MainScreen() {
        setenv("XDG_CACHE_HOME", (bench::Scratch() / "unused-cache").string().c_str(), 1);
        pellorin::Options o;
        o.headless = true;
        // A copy of its own: this game stays open (and its folder locked) while the process lives.
        const auto dir = bench::Scratch() / "draw-player";
        std::filesystem::copy(bench::ReturningPlayer(), dir, std::filesystem::copy_options::recursive);
        std::filesystem::remove(dir / "pellorin.lock");
        o.dataDir = dir.string();
        o.seed = 7;
        o.seedGiven = true;
        o.windowWidth = kWidth;
        o.windowHeight = kHeight;
        app = std::make_unique<pellorin::App>(o);
        if (auto status = app->Boot()) {
            error = "the game did not start: " + app->Error();
            return;
        }
        for (int i = 0; i < 600 && !app->PanelShown("MainPanel"); ++i) app->Frame();
        if (!app->PanelShown("MainPanel")) {
            error = "the main screen did not come up";
            return;
        }
        // Two seconds for its opening animations (the gold counting up) to end.
        for (int i = 0; i < 120; ++i) app->Frame();
        render = app->World().GetSubsystem<engine::RenderSystem>();
        ui = app->World().GetSubsystem<engine::UiSystem>();
        render->RenderNow();  // the first frame rasterises what it draws
    }
    std::unique_ptr<pellorin::App> app;
    engine::RenderSystem* render = nullptr;
    engine::UiSystem* ui = nullptr;
    std::string error;
};

// The pixels of one of the game's textures, read back through a render target of its renderer.
SDL_Surface* PixelsOf(SDL_Renderer* game, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* target = SDL_CreateTexture(game, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out || !target) return out;
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(game, target);
    SDL_RenderCopy(game, texture, nullptr, nullptr);
    SDL_RenderReadPixels(game, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    SDL_SetRenderTarget(game, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_DestroyTexture(target);
    return out;
}

MainScreen& Screen() {
    static MainScreen screen;
    return screen;
}

void DrawMainScreen(benchmark::State& state) {
    MainScreen& s = Screen();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    const int64_t sprites = s.render->SpriteTexturesMade(), texts = s.ui->TextTexturesMade();
    for (auto _ : state) s.render->RenderNow();
    state.counters["draw_calls"] = s.render->LastFrameDrawCalls();
    state.counters["textures_made_while_measured"] =
        double(s.render->SpriteTexturesMade() - sprites + s.ui->TextTexturesMade() - texts);
}

void DrawMainScreenBaseline(benchmark::State& state) {
    MainScreen& s = Screen();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    // One frame of the game, as it was drawn.
    s.render->RenderNow();
    engine::DrawList frame = s.render->LastFrame();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // A copy of every texture the game drew with: the same size and the same pixels.
    std::map<SDL_Texture*, SDL_Texture*> stand;
    for (auto& op : frame.ops) {
        if (!op.texture) continue;
        if (!stand.count(op.texture)) {
            SDL_Surface* img = PixelsOf(s.render->Renderer(), op.texture);
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, img);
            SDL_FreeSurface(img);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            stand[op.texture] = t;
        }
        op.texture = stand[op.texture];
    }
    int quads = 0;
    for (const auto& op : frame.ops) quads += op.kind == engine::DrawList::Kind::Geometry ? 1 : 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        frame.Replay(r);
        SDL_RenderFlush(r);
    }
    state.counters["draw_calls"] = double(quads);
    for (auto& [from, t] : stand) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(DrawMainScreen)->Name("draw_main_screen")->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawMainScreenBaseline)->Name("draw_main_screen/baseline")->Unit(benchmark::kMicrosecond);
