#pragma once
// What the fuzz targets share: the authored assets they read next to the fuzzed input, a scratch
// folder per process, and the check that a loader failed the way bad data must fail.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pellorin::fuzz {

// The authored assets: $PELLORIN_FUZZ_ASSETS, else the checkout's assets folder.
std::filesystem::path AssetsDir();

// A folder of this process's own below the temporary folder (on tmpfs when there is one), removed at
// exit.
const std::filesystem::path& ScratchDir();

// An asset root that sees every authored file (through links to the real folders) plus a folder
// "fuzz/" for the fuzzed input, so references from the input resolve to the real assets.
class ScratchAssets {
  public:
    ScratchAssets();
    const std::filesystem::path& Root() const { return root_; }
    // Writes the input as fuzz/NAME and gives the path relative to the root.
    std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) const;

  private:
    std::filesystem::path root_;
};

// Stops the process with the message, so that the fuzzer (or the corpus driver) records the input.
[[noreturn]] void Finding(const std::string& what);

}  // namespace pellorin::fuzz
