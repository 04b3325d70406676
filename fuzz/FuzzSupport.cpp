/*
 * Locates the authored assets and gives a fuzz target a per-process place to put its input beside
 * them. ScratchAssets builds its root below ScratchDir and links the entries of AssetsDir into it,
 * and WriteInput then writes under that root. A failed write ends in Finding, which aborts.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace pellorin::fuzz {

namespace fs = std::filesystem;

fs::path AssetsDir() {
    if (const char* env = std::getenv("PELLORIN_FUZZ_ASSETS"); env && *env) return env;
    return PELLORIN_DEFAULT_ASSETS;
}

const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("pellorin-fuzz-" + std::to_string(::getpid()));
        // Abort runs no exit handlers, so an earlier process with the same pid may have left its
        // folder here.
        fs::remove_all(d, ec);
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchDir(), ignored);
        });
        return d;
    }();
    return dir;
}

ScratchAssets::ScratchAssets() : root_(ScratchDir() / "assets") {
    fs::create_directories(root_ / "fuzz");
    for (const auto& entry : fs::directory_iterator(AssetsDir())) {
        fs::path link = root_ / entry.path().filename();
        // symlink_status looks at the link itself, so even a dangling link counts as present;
        // create_symlink would throw on a taken name.
        if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(fs::absolute(entry.path()), link);
    }
}

std::string ScratchAssets::WriteInput(const std::string& name, const uint8_t* data, size_t size) const {
    std::ofstream out(root_ / "fuzz" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so the check below also sees a late write error.
    out.close();
    if (!out) Finding("cannot write the input to the scratch folder " + root_.string());
    return "fuzz/" + name;
}

void Finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace pellorin::fuzz
