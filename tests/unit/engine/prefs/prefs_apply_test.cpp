// Several writes in one transaction: all of them are stored, or none.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/PrefsStore.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

TEST(PrefsStoreApply, AllOrNothing) {
    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    auto store = engine::PrefsStore::Open(dir.path() / engine::PrefsStore::kFileName);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // A NaN anywhere refuses the whole transaction before anything is written.
    EXPECT_THROW(store->Apply({{"a", engine::PrefsValue(int32_t(10))}, {"c", engine::PrefsValue(NAN)}}),
                 engine::PrefsError);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("c"));
    // Writes and deletions together, after clearing every key.
    store->Apply({{"a", engine::PrefsValue(int32_t(10))}, {"b", std::nullopt}});
    EXPECT_EQ(store->GetInt("a"), 10);
    EXPECT_FALSE(store->HasKey("b"));
    store->Apply({{"z", engine::PrefsValue(std::string("x"))}}, true);
    EXPECT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetString("z"), "x");
}

}  // namespace
