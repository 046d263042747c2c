#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/SynthCache.h"
#include "engine/audio/SynthLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElementCache.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// What the services keep per process (sound counts, the UI's change count, the text size, the
// fonts found) starts again with each engine, as in a fresh program: a test needs no resets.
TEST(ServiceResetTest, EachEngineStartsTheServicesFresh) {
    std::string folder = (fs::temp_directory_path() / "parapet-reset-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    setenv("PARAPET_CACHE_DIR", folder.c_str(), 1);
    Log::SetStderrEnabled(false);
    const std::string ping = R"({"notes": [{"frequency": "A5", "duration": 0.05}]})";
    std::string bodyFont;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto engine = std::make_unique<Engine>(EngineConfig{});
        EXPECT_EQ(SynthCache::renders() + SynthCache::hits(), 0);
        EXPECT_EQ(UiElementCache::Stamp(), Transform::StructureStamp());
        EXPECT_EQ(Text::textScale, 1.0f);
        // The fonts are found again, the same as before.
        const std::string body = FontLibrary::Get().FileFor("Body");
        if (run == 1) {
            EXPECT_EQ(body, bodyFont);
        }
        bodyFont = body;

        auto recipe = SynthLoader::ParseRecipe("fx/ping", ping);
        ASSERT_TRUE(recipe);
        EXPECT_TRUE(SynthCache::Build("fx/ping", ping, *recipe));
        SceneManager::GetActiveScene().CreateGameObject("Label")->AddComponent<RectTransform>();
        Text::textScale = 1.5f;
    }
    Log::SetStderrEnabled(true);
    unsetenv("PARAPET_CACHE_DIR");
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace parapet
