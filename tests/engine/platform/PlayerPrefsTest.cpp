/*
 * Checks that the static PlayerPrefs calls go to whichever store was set last, and to a built-in
 * one after SetStore(nullptr).
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/platform/MemoryKeyValueStore.h"

namespace parapet {
namespace {

TEST(PlayerPrefsTest, UsesTheStoreItIsGivenAndABuiltInOneOtherwise) {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("builtIn", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("builtIn"), 1);

    MemoryKeyValueStore store;
    PlayerPrefs::SetStore(&store);
    EXPECT_EQ(&PlayerPrefs::Store(), &store);
    EXPECT_FALSE(PlayerPrefs::HasKey("builtIn"));
    PlayerPrefs::SetString("name", "007");
    PlayerPrefs::SetFloat("extra", 0.5f);
    EXPECT_EQ(store.GetString("name"), "007");
    EXPECT_EQ(store.GetFloat("extra"), 0.5f);
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(store.HasKey("name"));
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.Count(), 0u);

    // The local store dies with this test, so PlayerPrefs must let go of it first; the built-in
    // value outlived DeleteAll on the other store.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("builtIn"), 1);
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace parapet
