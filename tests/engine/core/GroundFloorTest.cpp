#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace parapet {
namespace {

// engine/core is the ground floor: it includes nothing from the folders above it, so every
// dependency arrow of the engine runs downward (runtime -> services -> core).
TEST(GroundFloorTest, TheCoreIncludesNoHigherFolder) {
    const std::filesystem::path core = std::filesystem::path(PARAPET_SOURCE_DIR) / "engine/core";
    std::vector<std::string> upward;
    for (const auto& entry : std::filesystem::directory_iterator(core)) {
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const size_t at = line.find("#include \"engine/");
            if (at == std::string::npos || line.compare(at + 17, 5, "core/") == 0) continue;
            upward.push_back(entry.path().filename().string() + ":" + std::to_string(n) + ": " +
                             line);
        }
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
}  // namespace parapet
