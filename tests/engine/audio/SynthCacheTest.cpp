/*
 * Drives the cache of rendered sounds through its public calls and watches its render and hit
 * counters to tell whether a clip was synthesized or read back from disk. The fixture points
 * PARAPET_CACHE_DIR at a fresh temporary folder, so the tests can inspect and damage the entry
 * file there. The counters belong to the class rather than to one test, so the checks compare with
 * values read beforehand instead of absolute numbers.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthCache.h"
#include "engine/audio/SynthLoader.h"
#include "engine/audio/Synthesizer.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// A cache folder of its own for each test, named by PARAPET_CACHE_DIR while the test runs.
class SynthCacheTest : public ::testing::Test {
protected:
    SynthCacheTest() {
        std::string pattern = (fs::temp_directory_path() / "parapet-synth-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs the string's
        // own writable buffer; root then keeps a copy.
        root = mkdtemp(pattern.data());
        // The old value is copied because the setenv below may invalidate the pointer from getenv.
        // A variable that was unset leaves previous empty, and the destructor then unsets it again
        // instead of setting it to an empty string.
        if (const char* old = std::getenv("PARAPET_CACHE_DIR")) previous = old;
        setenv("PARAPET_CACHE_DIR", root.c_str(), 1);
    }
    ~SynthCacheTest() override {
        if (previous)
            setenv("PARAPET_CACHE_DIR", previous->c_str(), 1);
        else
            unsetenv("PARAPET_CACHE_DIR");
        // With an error_code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::shared_ptr<AudioClip> Build(const std::string& text) {
        const std::optional<SynthRecipe> recipe = SynthLoader::ParseRecipe("fx/ping", text);
        EXPECT_TRUE(recipe);
        // EXPECT_TRUE does not stop the function, so a recipe that failed to parse must give null
        // here rather than be dereferenced.
        return recipe ? SynthCache::Build("fx/ping", text, *recipe) : nullptr;
    }
    static std::vector<int16_t> Samples(const AudioClip& c) {
        return {c.Samples().begin(), c.Samples().end()};
    }
    fs::path Entry() const { return SynthCache::EntryPath(SynthCache::Folder(), "fx/ping"); }

    std::string root;
    std::optional<std::string> previous;
    const std::string ping = R"({"notes": [{"frequency": "A5", "duration": 0.05}]})";
};

TEST_F(SynthCacheTest, ARecipeRendersOnceThenComesFromDisk) {
    const int renders = SynthCache::renders(), hits = SynthCache::hits();
    auto first = Build(ping);
    ASSERT_TRUE(first);
    EXPECT_EQ(SynthCache::renders(), renders + 1);
    EXPECT_TRUE(fs::exists(Entry()));
    EXPECT_EQ(Entry().parent_path(), fs::path(root) / "synth");
    auto second = Build(ping);
    ASSERT_TRUE(second);
    EXPECT_EQ(SynthCache::hits(), hits + 1);
    EXPECT_EQ(SynthCache::renders(), renders + 1);
    EXPECT_EQ(Samples(*second), Samples(*first));
    // A direct render bypasses the cache, so this shows that the stored samples equal freshly
    // synthesized ones.
    EXPECT_EQ(Samples(*second), Synthesizer::Render(*SynthLoader::ParseRecipe("ping", ping)));

    // Another recipe under the same name renders again and replaces the entry.
    const std::string lower = R"({"notes": [{"frequency": "A4", "duration": 0.05}]})";
    auto changed = Build(lower);
    EXPECT_EQ(SynthCache::renders(), renders + 2);
    EXPECT_NE(Samples(*changed), Samples(*first));
    Build(lower);
    EXPECT_EQ(SynthCache::hits(), hits + 2);
}

TEST_F(SynthCacheTest, DamagedEntriesAreRenderedAgainAndRepaired) {
    const std::vector<int16_t> expected = Samples(*Build(ping));
    const uintmax_t size = fs::file_size(Entry());
    struct Case {
        const char* label;
        void (*damage)(const fs::path& entry, uintmax_t size);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& p, uintmax_t n) { fs::resize_file(p, n - 7); }},
        {"header only", [](const fs::path& p, uintmax_t) { fs::resize_file(p, 16); }},
        {"empty", [](const fs::path& p, uintmax_t) { fs::resize_file(p, 0); }},
        {"longer", [](const fs::path& p, uintmax_t n) { fs::resize_file(p, n + 2); }},
        {"a sample changed",
         [](const fs::path& p, uintmax_t n) {
             // Opening for both reading and writing keeps the existing bytes, so the length stays
             // n and only the content gives the damage away.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(n - 10));
             f.put('\x5a');
         }},
        {"wrong magic",
         [](const fs::path& p, uintmax_t) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.put('X');
         }},
        {"not a file",
         [](const fs::path& p, uintmax_t) {
             // A directory takes the entry's path. This case has to stay last, since it leaves no
             // entry behind and resize_file throws on a missing file.
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.damage(Entry(), size);
        const int renders = SynthCache::renders();
        auto clip = Build(ping);
        ASSERT_TRUE(clip);
        EXPECT_EQ(SynthCache::renders(), renders + 1);
        EXPECT_EQ(Samples(*clip), expected);
        if (fs::is_directory(Entry())) {
            fs::remove(Entry());
            continue;  // nothing could be written there; the next case starts afresh
        }
        const int hits = SynthCache::hits();
        Build(ping);
        EXPECT_EQ(SynthCache::hits(), hits + 1) << "the entry was not repaired";
    }
}

TEST_F(SynthCacheTest, WithoutAFolderSoundsAreRenderedEachTime) {
    setenv("PARAPET_CACHE_DIR", "", 1);
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Both values are copied before unsetenv, which may invalidate the pointers. Afterwards the
    // pointers only tell, by being null or not, whether there is anything to put back.
    const std::string savedHome = home ? home : "", savedXdg = xdg ? xdg : "";
    unsetenv("HOME");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_TRUE(SynthCache::Folder().empty());
    const int renders = SynthCache::renders();
    EXPECT_TRUE(Build(ping));
    EXPECT_TRUE(Build(ping));
    EXPECT_EQ(SynthCache::renders(), renders + 2);
    if (home) setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace parapet
