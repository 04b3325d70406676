// Runs a fuzz target's entry point over files, as the regression of the checked-in corpus in the
// normal (gcc) build where libFuzzer is not linked: `fuzz_corpus TARGET FILE_OR_FOLDER...` feeds the
// named target every file of each folder given, in name order. Fails when no input was found, so an
// empty or misplaced corpus cannot pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Each target's LLVMFuzzerTestOneInput, compiled under its own name for this program.
extern "C" int FuzzEntry_settings(const uint8_t* data, size_t size);
extern "C" int FuzzEntry_templates(const uint8_t* data, size_t size);
extern "C" int FuzzEntry_records(const uint8_t* data, size_t size);
extern "C" int FuzzEntry_script(const uint8_t* data, size_t size);

namespace {
struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};
constexpr Target kTargets[] = {{"settings", FuzzEntry_settings},
                               {"templates", FuzzEntry_templates},
                               {"records", FuzzEntry_records},
                               {"script", FuzzEntry_script}};
}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const Target* target = nullptr;
    if (argc >= 2)
        for (const Target& t : kTargets)
            if (std::string(argv[1]) == t.name) target = &t;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: fuzz_corpus settings|templates|records|script FILE_OR_FOLDER...\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        fs::path p = argv[i];
        if (fs::is_directory(p)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 2;
    }
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A buffer of exactly the input's size, so that a read past its end is seen by the sanitizer.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        std::fprintf(stderr, "input %s (%zu bytes)\n", f.filename().c_str(), bytes.size());
        target->entry(exact.get(), bytes.size());
    }
    std::printf("%zu inputs run without a finding\n", files.size());
    return 0;
}
