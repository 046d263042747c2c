#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// Every input fuzzing once found a crash, hang or undefined behaviour with is kept under
// tests/fuzz/regressions/<target>/ and fed to its target again here (under the sanitizers in
// the asan preset). An input that crashes fails the run.
TEST(FuzzRegressionTest, EveryKeptInputRunsCleanly) {
    const fs::path root = fs::path(PARAPET_SOURCE_DIR) / "tests/fuzz/regressions";
    std::vector<fs::path> inputs;
    for (const auto& dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        ASSERT_NE(fuzz::EntryByName(dir.path().filename().string()), nullptr)
            << "no fuzz target named " << dir.path().filename();
        for (const auto& file : fs::directory_iterator(dir.path()))
            if (file.is_regular_file()) inputs.push_back(file.path());
    }
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty());
    for (const fs::path& path : inputs) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        fuzz::EntryByName(path.parent_path().filename().string())(bytes);
    }
}

}  // namespace
}  // namespace parapet
