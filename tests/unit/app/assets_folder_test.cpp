// Which assets a run reads: --assets, else the installed copy beside the binary, else the checkout's.
#include <gtest/gtest.h>

#include <fstream>

#include "app/AssetsFolder.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace pellorin {
namespace {

TEST(AssetsFolderTest, TheGivenFolderThenTheInstalledCopyThenTheCheckout) {
    prefs_test::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path bin = dir.path() / "prefix" / "bin", installed = dir.path() / "prefix" / "share" / "pellorin" / "assets";
    const fs::path checkout = dir.path() / "checkout" / "assets", mine = dir.path() / "mine";
    const fs::path relative = "../share/pellorin/assets";
    fs::create_directories(bin);
    fs::create_directories(checkout);
    fs::create_directories(mine);

    // Not installed: the checkout's assets.
    EXPECT_EQ(FindAssetsFolder("", bin, relative, checkout).folder, checkout);
    // Installed: the copy beside the binary, even while the checkout is still there.
    fs::create_directories(installed);
    AssetsLookup found = FindAssetsFolder("", bin, relative, checkout);
    EXPECT_EQ(found.folder, installed);
    EXPECT_EQ(found.Problem(), "");
    // --assets wins over both.
    EXPECT_EQ(FindAssetsFolder(mine.string(), bin, relative, checkout).folder, mine);
    // Without a known program folder only the checkout is left.
    EXPECT_EQ(FindAssetsFolder("", {}, relative, checkout).folder, checkout);
}

TEST(AssetsFolderTest, NoAssetsNamesTheFoldersLookedAt) {
    prefs_test::TempDir dir;
    const auto bin = dir.path() / "bin", checkout = dir.path() / "gone" / "assets";
    std::filesystem::create_directories(bin);
    AssetsLookup found = FindAssetsFolder("", bin, "../share/pellorin/assets", checkout);
    EXPECT_TRUE(found.folder.empty());
    const std::string problem = found.Problem();
    EXPECT_NE(problem.find((dir.path() / "share" / "pellorin" / "assets").string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(checkout.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("--assets DIR"), std::string::npos) << problem;

    // A build that names no checkout looks beside the binary only, and says so.
    found = FindAssetsFolder("", bin, "../share/pellorin/assets", {});
    EXPECT_TRUE(found.folder.empty());
    ASSERT_EQ(found.tried.size(), 1u);
    EXPECT_EQ(found.tried[0], dir.path() / "share" / "pellorin" / "assets");
    const std::filesystem::path probe = "en/LC_MESSAGES/pellorin.mo";
    EXPECT_TRUE(FindLocaleFolder(bin, "../share/locale", {}, probe).empty());
    std::filesystem::create_directories(dir.path() / "share" / "locale" / "en" / "LC_MESSAGES");
    { std::ofstream(dir.path() / "share" / "locale" / probe) << "catalogue"; }
    EXPECT_EQ(FindLocaleFolder(bin, "../share/locale", {}, probe), dir.path() / "share" / "locale");
}

}  // namespace
}  // namespace pellorin
