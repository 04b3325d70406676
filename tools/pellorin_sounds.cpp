// Renders the game's sound descriptions (assets/audio/*.json) to WAV files and prints their levels,
// so a sound designer can listen to them and check them without running the game.
//   pellorin_sounds [--assets DIR] [--out DIR] [--only NAME]...
// For every description: length, peak, RMS, DC offset, how hard the limiter had to work and, for
// loops, the step at the seam. Exit status: 0 done, 1 a sound breaks a level rule (peak above 0.95,
// DC offset, a loop seam that clicks, silence), 2 bad command line or a bad description.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AssetsFolder.h"
#include "engine/audio/Synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Renders the sound descriptions to WAV files and reports their levels"};
    std::string assetsDir;  // empty: the game's own (installed beside the tools, else the checkout's)
    std::string outDir = (fs::temp_directory_path() / "pellorin-sounds").string();
    std::vector<std::string> only;
    app.add_option("--assets", assetsDir, "Assets folder (the descriptions are in its audio/ folder)");
    app.add_option("--out", outDir, "Folder for the WAV files");
    app.add_option("--only", only, "Render only these names (file names without .json)");
    CLI11_PARSE(app, argc, argv);

    const pellorin::AssetsLookup found = pellorin::FindAssetsFolder(assetsDir);
    if (found.folder.empty()) {
        std::fprintf(stderr, "pellorin_sounds: %s\n", found.Problem().c_str());
        return 2;
    }
    engine::AssetRoot assets(found.folder);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(assets.Resolve("audio"), ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "pellorin_sounds: cannot read %s: %s\n", assets.Resolve("audio").c_str(),
                     ec.message().c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    fs::create_directories(outDir, ec);

    int bad = 0;
    std::printf("%-24s %7s %6s %6s %8s %7s %8s  %s\n", "sound", "length", "peak", "rms", "dc", "limit",
                "seam", "notes");
    for (const fs::path& f : files) {
        std::string name = f.stem().string();
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        engine::SynthDescription d;
        try {
            d = engine::LoadSynthDescription(assets, "audio/" + f.filename().string());
        } catch (const engine::AssetError& e) {
            std::fprintf(stderr, "pellorin_sounds: %s\n", e.what());
            return 2;
        }
        engine::RenderedSound s = engine::RenderSynth(d);
        engine::SoundStats st = engine::AnalyseSound(s);
        std::vector<uint8_t> wav = engine::EncodeWav(s);
        std::ofstream(fs::path(outDir) / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));

        std::string notes;
        // A seam step well above the signal's ordinary steps would be heard as a click.
        if (s.loop && st.seamStep > std::max(0.02f, st.maxStep * 0.5f)) notes += " seam-click";
        if (st.peak > 0.951f) notes += " clipping";
        if (std::fabs(st.dc) > 0.01f) notes += " dc-offset";
        if (st.rms < 0.005f) notes += " near-silent";
        if (!notes.empty()) ++bad;
        float reduction =
            s.peakBeforeLimiter > 0.95f ? 20.0f * std::log10(s.peakBeforeLimiter / 0.95f) : 0.0f;
        std::printf("%-24s %6.2fs %6.3f %6.3f %8.5f %5.1fdB %8.4f %s%s\n", name.c_str(), st.length, st.peak,
                    st.rms, st.dc, reduction, s.loop ? st.seamStep : 0.0f, s.loop ? "loop" : "",
                    notes.c_str());
    }
    std::printf("WAV files in %s\n", outDir.c_str());
    return bad ? 1 : 0;
}
