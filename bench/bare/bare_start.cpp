// The bare SDL program the game's start is measured against: it creates the same window and renderer
// as the game (or, with --headless, the same off-screen surface and software renderer), clears and
// presents one frame, and exits. With --loop SECONDS it goes on clearing and presenting at 60 frames a
// second for that long (the bare loop a game's idle CPU is measured against).
//   pellorin_bare_start [--headless] [--loop SECONDS] [WxH]
#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// One frame of the game's sky colour.
void PresentFrame(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 120, 190, 240, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
}
// As the game does: one line to the benchmark's pipe once the frame is done, another as it quits.
void Mark(const char* line) {
    const char* fd = std::getenv("PELLORIN_FIRST_FRAME_FD");
    if (!fd || !*fd) return;
    const int n = std::atoi(fd);
    if (n <= 2 || fcntl(n, F_GETFD) == -1) return;
    [[maybe_unused]] ssize_t written = write(n, line, std::strlen(line));
}
void MarkFrame() {
    Mark("first frame\n");
}
void MarkQuit() {
    Mark("quit\n");
}
// Clears and presents at 60 frames a second for `seconds`, sleeping away each frame's rest.
void Loop(SDL_Renderer* r, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto frame = std::chrono::duration<double>(1.0 / 60.0);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        PresentFrame(r);
        const auto spent = Clock::now() - start;
        if (spent < frame) std::this_thread::sleep_for(frame - spent);
    }
}
int Fail() {
    std::fprintf(stderr, "pellorin_bare_start: %s\n", SDL_GetError());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    double loop = 0.0;
    int w = 540, h = 960;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (std::strcmp(argv[i], "--loop") == 0 && i + 1 < argc)
            loop = std::atof(argv[++i]);
        else if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "usage: pellorin_bare_start [--headless] [--loop SECONDS] [WxH]\n");
            return 2;
        }
    }
    if (headless) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!r) return Fail();
        PresentFrame(r);
        MarkFrame();
        if (loop > 0) Loop(r, loop);
        MarkQuit();
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
        SDL_Quit();
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Window* window = SDL_CreateWindow("Pellorin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return Fail();
    PresentFrame(r);
    // The frame is on screen once the window system has taken it.
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    MarkFrame();
    if (loop > 0) Loop(r, loop);
    MarkQuit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
