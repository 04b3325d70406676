// The record of the last good start-up check: its fingerprint moves with every change the check could
// see, a fresh tree is not recorded, and a start with the record in place loads the settings only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/bootstrap/GameComponents.h"
#include "game/settings/AssetCheck.h"
#include "game/settings/AssetCheckRecord.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

// Builds a small asset tree in base/assets; the cache folder goes beside it, so storing a record
// leaves the tree as it was. The members are public because the change lambdas work through an
// AssetCheckRecordTest reference, and from inside a test's derived class that could not reach
// protected members.
class AssetCheckRecordTest : public ::testing::Test {
  public:
    void SetUp() override {
        base = fs::temp_directory_path() / ("pellorin_checkrecord_" + std::to_string(::getpid()));
        fs::remove_all(base);
        root = base / "assets";
        Write("templates/scene.json", R"({"name": "Scene"})");
        Write("templates/ui/panel.json", R"({"name": "Panel"})");
        Write("sprites/a.svg", "<svg/>");
        // An hour back, because freshly written files would leave the fingerprint unsettled.
        for (const char* rel : {"templates/scene.json", "templates/ui/panel.json", "sprites/a.svg"})
            SetMtime(rel, -3600);
    }
    void TearDown() override { fs::remove_all(base); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // The file's mtime moved to `seconds` from now.
    void SetMtime(const std::string& rel, int seconds) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // utimensat takes the access time first, then the modification time; the second is the one
        // moved.
        const timespec times[2] = {now, {now.tv_sec + seconds, now.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / rel).c_str(), times, 0), 0);
    }
    AssetFingerprint Take(const fs::path& folder) const { return FingerprintAssets(folder, "id"); }
    AssetFingerprint Take() const { return Take(root); }

    fs::path base;
    fs::path root;
};

TEST_F(AssetCheckRecordTest, AnUnchangedTreeGivesTheSameFingerprint) {
    const AssetFingerprint first = Take();
    ASSERT_TRUE(first.Ok()) << first.problem;
    EXPECT_TRUE(first.Settled());
    EXPECT_EQ(Take().text, first.text);
}

// Some cases keep what a simpler fingerprint would look at. "Scone" is as long as "Scene", so
// sizes alone would miss it; renaming a file or its folder leaves the file's size and mtime as
// they were, so paths must count as well.
TEST_F(AssetCheckRecordTest, EveryChangeTheCheckCouldSeeMovesTheFingerprint) {
    struct Case {
        const char* name;
        std::function<void(AssetCheckRecordTest&)> change;
    };
    const Case cases[] = {
        {"same size, new content", [](AssetCheckRecordTest& t) { t.Write("templates/scene.json", R"({"name": "Scone"})"); }},
        {"file added", [](AssetCheckRecordTest& t) { t.Write("sprites/b.svg", "<svg/>"); }},
        {"file added in a new folder", [](AssetCheckRecordTest& t) { t.Write("templates/new/x.json", "{}"); }},
        {"file removed", [](AssetCheckRecordTest& t) { fs::remove(t.root / "sprites/a.svg"); }},
        {"file renamed", [](AssetCheckRecordTest& t) { fs::rename(t.root / "sprites/a.svg", t.root / "sprites/c.svg"); }},
        {"folder renamed", [](AssetCheckRecordTest& t) { fs::rename(t.root / "templates/ui", t.root / "templates/iu"); }},
        {"mtime only", [](AssetCheckRecordTest& t) { t.SetMtime("sprites/a.svg", -60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the tree so that changes do not add up. The rebuilt files get new times, so
        // before has to be taken after this and not once for all cases.
        TearDown();
        SetUp();
        const AssetFingerprint before = Take();
        c.change(*this);
        const AssetFingerprint after = Take();
        ASSERT_TRUE(after.Ok()) << after.problem;
        EXPECT_NE(after.text, before.text);
    }
}

TEST_F(AssetCheckRecordTest, TheFolderPathAndTheCheckIdentityCount) {
    // The same files seen through another path are another folder to the check.
    fs::create_directory_symlink(root, base / "other");
    EXPECT_NE(Take(base / "other").text, Take().text);
    // The same tree under another identity must differ, or a record made for one set of roots
    // would pass for another.
    EXPECT_NE(FingerprintAssets(root, "id2").text, Take().text);
    // The identity holds the program and the roots; without one nothing is recorded.
    EXPECT_NE(AssetCheckIdentity({"templates/scene.json"}), AssetCheckIdentity({"templates/other.json"}));
    EXPECT_EQ(AssetCheckIdentity({"a"}), AssetCheckIdentity({"a"}));
    EXPECT_FALSE(FingerprintAssets(root, "").Ok());
}

// A file dated now or in the future still gives a fingerprint that is Ok but not Settled. A link
// inside the tree is named in problem, and a missing folder is not Ok at all.
TEST_F(AssetCheckRecordTest, FreshFilesLinksAndMissingFoldersAreNotRecorded) {
    SetMtime("sprites/a.svg", 0);
    EXPECT_TRUE(Take().Ok());
    EXPECT_FALSE(Take().Settled());
    SetMtime("sprites/a.svg", 3600);  // a clock set wrong
    EXPECT_FALSE(Take().Settled());

    fs::create_symlink(root / "sprites/a.svg", root / "sprites/link.svg");
    EXPECT_NE(Take().problem.find("link.svg"), std::string::npos);
    EXPECT_FALSE(Take(base / "nowhere").Ok());
}

TEST_F(AssetCheckRecordTest, TheRecordHoldsWhatWasStoredUntilRemoved) {
    const AssetCheckRecord record(base / "cache");
    const AssetFingerprint fp = Take();
    EXPECT_FALSE(record.Holds(fp));
    // Store returns nothing on success and a reason on failure. The cache folder does not exist
    // yet, so Store has to make it.
    EXPECT_EQ(record.Store(fp), std::nullopt);
    EXPECT_TRUE(record.Holds(fp));
    EXPECT_FALSE(record.Holds(FingerprintAssets(root, "id2")));
    record.Remove();
    EXPECT_FALSE(record.Holds(fp));
    // Nothing is left beside the record.
    EXPECT_EQ(record.Store(fp), std::nullopt);
    // Counts the entries of the cache folder: a temporary file left by either Store would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "cache"), fs::directory_iterator()), 1);

    // No folder: no record; a cache path that is a file: a reason.
    const AssetCheckRecord none{fs::path()};
    EXPECT_FALSE(none.Enabled());
    // A record that is switched off is no failure, so Store returns nothing here too. That answer
    // alone does not prove that a record exists; Holds does.
    EXPECT_EQ(none.Store(fp), std::nullopt);
    EXPECT_FALSE(none.Holds(fp));
    std::ofstream(base / "plain") << "x";
    EXPECT_NE(AssetCheckRecord(base / "plain").Store(fp), std::nullopt);
}

// Three starts share one cache folder: a full check that stores the record, a start that finds it
// and skips, and one that fails and removes it. They run on the game's own assets, whose files
// must not be freshly written, or the first start would store no record.
TEST(AssetCheckAtStart, ASecondStartSkipsAndAFaultRemovesTheRecord) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    const fs::path cache = fs::temp_directory_path() / ("pellorin_checkstart_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id could hold a matching record, and the
    // first start would then skip.
    fs::remove_all(cache);
    const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    const std::vector<std::string> roots = {"templates/scene/GameScene.json"};

    const StartupAssetCheck first = CheckAuthoredAssetsAtStart(assets, registry, roots, cache);
    EXPECT_FALSE(first.skipped);
    EXPECT_GT(first.result.templates, 0u);
    EXPECT_EQ(first.recordNote, "");
    const StartupAssetCheck second = CheckAuthoredAssetsAtStart(assets, registry, roots, cache);
    EXPECT_TRUE(second.skipped);
    EXPECT_EQ(second.summary, "asset check: skipped, nothing changed since the last good check");
    // The settings are loaded all the same.
    ASSERT_TRUE(second.result.production.gameSetting && second.result.test.gameSetting);
    EXPECT_EQ(second.result.production.citySetting->cities.size(), first.result.production.citySetting->cities.size());

    // A root that does not exist fails the check, which takes the record away.
    EXPECT_THROW(CheckAuthoredAssetsAtStart(assets, registry, {"templates/none.json"}, cache), engine::AssetError);
    EXPECT_FALSE(fs::exists(AssetCheckRecord(cache).File()));
    fs::remove_all(cache);
}

}  // namespace
}  // namespace pellorin
